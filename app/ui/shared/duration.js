const twoDigits = (number) => String(number).padStart(2, "0");

/** Whole seconds as "1:05", and from an hour on as "1:01:05". Two `minuteDigits` make the first "01:05". */
export function fmtDuration(seconds, minuteDigits = 1) {
  const [hours, minutes] = [Math.floor(seconds / 3600), Math.floor(seconds / 60) % 60];
  const front = hours > 0 ? `${hours}:${twoDigits(minutes)}` : String(minutes).padStart(minuteDigits, "0");
  return `${front}:${twoDigits(seconds % 60)}`;
}

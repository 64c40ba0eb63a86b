// Times and days in the local time zone and the page's language.

import { T, loc } from "./i18n.js";

const DAY_MS = 86_400_000;
const STYLES = {
  time: { hour: "2-digit", minute: "2-digit" },
  weekday: { weekday: "long" },
  day: { day: "numeric", month: "long" },
  dayAndYear: { day: "numeric", month: "long", year: "numeric" },
  shortDay: { day: "numeric", month: "short" },
};

// Making a formatter takes a hundred times as long as using one.
const formatters = new Map();

function format(style, ms) {
  const date = new Date(ms);
  // The phone's times are any 64-bit number, and a formatter throws on those beyond the calendar.
  if (Number.isNaN(date.getTime())) return "";
  // A formatter keeps the time zone that it was made in, and a laptop travels.
  const key = `${loc()} ${style} ${date.getTimezoneOffset()}`;
  if (!formatters.has(key)) formatters.set(key, new Intl.DateTimeFormat(loc(), STYLES[style]));
  return formatters.get(key).format(date);
}

// Rounded, since a day on which the clocks change is not 24 hours long.
function daysAgo(ms, now) {
  const midnight = (time) => new Date(time).setHours(0, 0, 0, 0);
  return Math.round((midnight(now) - midnight(ms)) / DAY_MS);
}

/** The hour and minute. */
export function timeOf(ms) {
  return format("time", ms);
}

/** A text that is equal for two times of one local day. Never shown. */
export function dayKey(ms) {
  const date = new Date(ms);
  return `${date.getFullYear()}-${date.getMonth()}-${date.getDate()}`;
}

/** The heading of a day: "Today", "Yesterday", a weekday of the past week, or the date. */
export function dayLabel(ms, now = Date.now()) {
  const days = daysAgo(ms, now);
  if (days === 0) return T("today");
  if (days === 1) return T("yesterday");
  if (days > 1 && days < 7) return format("weekday", ms);
  return format(new Date(ms).getFullYear() === new Date(now).getFullYear() ? "day" : "dayAndYear", ms);
}

/** The short form for the end of a row: today's time, "Yesterday", or the month and day. */
export function when(ms, now = Date.now()) {
  const days = daysAgo(ms, now);
  if (days === 0) return timeOf(ms);
  return days === 1 ? T("yesterday") : format("shortDay", ms);
}

"""The rows of the benchmarks written in Python, in the same form as report.hpp's."""


class Report:
    """Prints one row a measure, and remembers whether any fell short of its target."""

    def __init__(self):
        self.exit_status = 0

    def at_most(self, target, name, unit, figure, baseline):
        self._row(name, unit, figure, baseline, "<=", target, figure <= target * baseline)

    def _row(self, name, unit, figure, baseline, relation, target, met):
        ratio = f"{figure / baseline:6.2f}" if baseline else "     -"
        print(
            f"{name:<52} {figure:10.2f} {unit:<5} baseline {baseline:10.2f}  ratio {ratio}"
            f"  target {relation} {target:<5g} {'ok' if met else 'short'}",
            flush=True,
        )
        if not met:
            self.exit_status = 1

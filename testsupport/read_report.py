#!/usr/bin/python3
"""Reads a JUnit report as CI does: xmllint checks that it is well-formed, junitparser reads it.

    read_report.py REPORT [--times]

Prints the counts of the whole report, then per suite its counts and properties and one line
per case: name, class, file, line, outcome with its message and text, and system-out. With
--times each case line ends with its time. Exits with 1 when the counts of a suite or of the
whole report are not those of its cases."""
import subprocess
import sys

from junitparser import Error, Failure, JUnitXml, Skipped, TestSuite

path = sys.argv[1]
with_times = "--times" in sys.argv[2:]
subprocess.run(["xmllint", "--noout", path], check=True)
document = JUnitXml.fromfile(path)
suites = [document] if isinstance(document, TestSuite) else list(document)
problems = []


def counts(element):
    return tuple(int(element._elem.get(name, "0")) for name in ("tests", "failures", "errors", "skipped"))


def outcome(case):
    for result in case.result:
        kind = {Failure: "failure", Error: "error", Skipped: "skipped"}[type(result)]
        return f"{kind} {result.message!r} text={result.text!r}"
    return "passed"


lines = []
total = [0, 0, 0, 0]
for suite in suites:
    cases = list(suite)
    found = (
        len(cases),
        sum(isinstance(r, Failure) for c in cases for r in c.result),
        sum(isinstance(r, Error) for c in cases for r in c.result),
        sum(isinstance(r, Skipped) for c in cases for r in c.result),
    )
    if counts(suite) != found:
        problems.append(f"suite {suite.name!r} counts {counts(suite)} but has {found}")
    total = [a + b for a, b in zip(total, found)]
    properties = " ".join(f"{p.name}={p.value}" for p in suite.properties())
    lines.append(f"suite {suite.name!r} tests={found[0]} failures={found[1]} errors={found[2]} "
                 f"skipped={found[3]} {properties}")
    for case in cases:
        line = (f"case {case.name!r} class={case.classname!r} file={case._elem.get('file')!r} "
                f"line={case._elem.get('line')!r} {outcome(case)} out={case.system_out!r}")
        if with_times:
            line += f" time={case.time:.3f}"
        lines.append(line)
if not isinstance(document, TestSuite) and counts(document) != tuple(total):
    problems.append(f"report counts {counts(document)} but has {tuple(total)}")

print("tests={} failures={} errors={} skipped={}".format(*total))
print("\n".join(lines))
if problems:
    sys.exit("\n".join(problems))

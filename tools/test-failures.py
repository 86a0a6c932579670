#!/usr/bin/env python3
"""Prints, for each test that failed in a ctest run, its name and the first lines of its failure
(the assertion and its trace; a crash's or a sanitizer's report; a harness's own message), so that
a log that keeps only its tail still shows the cause:
    tools/test-failures.py JUNIT.xml [LINES]
JUNIT.xml is what `ctest --output-junit` wrote. Prints nothing when every test passed."""
import re
import sys
import xml.etree.ElementTree as ET

# Where a failure's own words start, in the order they are looked for.
STARTS = [
    re.compile(r": Failure$"),                      # GoogleTest's assertion
    re.compile(r"^on_own_display: "),               # the display or its window manager
    re.compile(r"ERROR: \w*Sanitizer|runtime error:|^==\d+==ERROR"),
    re.compile(r"terminate called|Segmentation fault|Aborted|core dumped"),
    re.compile(r"\[  FAILED  \]"),
    re.compile(r"(?i)\b(error|failed|failure)\b"),
]


def excerpt(out, lines):
    rows = out.splitlines()
    for start in STARTS:
        for i, row in enumerate(rows):
            if start.search(row):
                return rows[i:i + lines]
    return rows[-lines:]


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 14
    try:
        root = ET.parse(sys.argv[1]).getroot()
    except (OSError, ET.ParseError) as e:
        print(f"no test results to summarise ({e})")
        return 0
    failed = [t for t in root.iter("testcase") if t.get("status") not in ("run", "notrun", "disabled", None)
              or t.find("failure") is not None]
    failed = [t for t in failed if t.get("status") != "run" or t.find("failure") is not None]
    if not failed:
        return 0
    print(f"\n==== {len(failed)} failed test(s), each with the first lines of its failure ====")
    for t in failed:
        failure = t.find("failure")
        why = (failure.get("message", "") if failure is not None else "") or t.get("status", "failed")
        print(f"\n-- {t.get('name')} ({why} after {float(t.get('time', 0)):.1f} s)")
        out = t.findtext("system-out") or ""
        if not out.strip():
            print("   (it printed nothing: ctest's line for it above says whether it timed out or crashed)")
        for row in excerpt(out, lines):
            print("   " + row[:300])
    print(f"\n==== {len(failed)} failed: " + ", ".join(t.get("name") for t in failed))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Makes the generated part of the sample data: the pictures, sounds and
string table of data/assets (see data/README.md). The results are committed,
so that the program runs without the generator; run it again after changing
a family in data/sample/.

    data/make_sample_assets.py            writes into data/assets
    data/make_sample_assets.py --out DIR  writes into DIR instead
    data/make_sample_assets.py --check    makes everything in a scratch folder
                                          and lists what differs from
                                          data/assets (exit status 1 if any)
"""
import argparse
import filecmp
import os
import sys
import tempfile

# Nothing of the generator's own is written into the source tree.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# The pictures are painted with cairo, which Debian installs for its own
# Python (python3-cairo); another python3 first on PATH may lack it.
SYSTEM_PYTHON = "/usr/bin/python3"


def ensure_cairo():
    try:
        import cairo  # noqa: F401
        return
    except ImportError:
        pass
    tried = os.environ.get("MAKE_SAMPLE_ASSETS_REEXEC") == "1"
    if not tried and os.path.exists(SYSTEM_PYTHON) and \
            os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON):
        os.environ["MAKE_SAMPLE_ASSETS_REEXEC"] = "1"
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, "-B", os.path.abspath(__file__)] + sys.argv[1:])
    raise SystemExit("make_sample_assets: the pictures need cairo for Python (apt-get install python3-cairo)")


ensure_cairo()

import sample  # noqa: E402
from sample.assets import Assets  # noqa: E402

ASSETS = os.path.join(HERE, "assets")


def make(out):
    assets = Assets(out)
    sample.build(assets)
    return assets.written


def check(committed):
    """Lists every generated file that is missing from, or differs in, committed."""
    with tempfile.TemporaryDirectory(prefix="sample-assets-") as scratch:
        differing = [name for name in make(scratch)
                     if not os.path.isfile(os.path.join(committed, name)) or
                     not filecmp.cmp(os.path.join(scratch, name), os.path.join(committed, name), shallow=False)]
    for name in differing:
        print("differs from what the generator makes: " + name)
    return 1 if differing else 0


def main(argv):
    parser = argparse.ArgumentParser(description="Makes the sample data's pictures, sounds and strings.")
    parser.add_argument("--out", default=ASSETS, help="the assets folder to write (default: data/assets)")
    parser.add_argument("--check", action="store_true", help="compare with the assets folder instead of writing")
    args = parser.parse_args(argv)
    if args.check:
        return check(args.out)
    for name in make(args.out):
        print(name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

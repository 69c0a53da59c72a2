#!/bin/sh
# Runs a test inside a virtual X server; without xvfb-run it is skipped (exit 77, which ctest
# reports as skipped) rather than failed.
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run not found: skipping window test"; exit 77; }
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"

#!/usr/bin/env bash
# Builds the behaviour and the tools with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/) and runs their tests, the tools they start included, with leak detection on:
# the first report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=report_objects=1
ctest --test-dir build-asan --output-on-failure -j2

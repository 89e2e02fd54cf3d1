#!/usr/bin/env bash
# check-leftovers.sh around loop devices this test attaches itself, run as
# Leftovers.Check runs (no TMPDIR of its own), for a made-up build folder:
# a loop device on a file in the system's /tmp belongs to another program
# and is left alone; one on a file inside the build's TMPDIR is reported.
#   check-leftovers-test.sh CHECK_SCRIPT
# Exit 77 (a skip) without root or losetup, a failure instead with VELMORA_NO_TOOL_SKIPS=1.
set -uo pipefail
check=${1:?usage: $0 CHECK_SCRIPT}
fail() { echo "FAIL: $*" >&2; exit 1; }
missing() {
  if [ "${VELMORA_NO_TOOL_SKIPS:-}" = 1 ]; then fail "$1"; fi
  echo "SKIP: $1" >&2; exit 77
}
command -v losetup >/dev/null || missing "needs the tool losetup, which is not installed"
[ "$(id -u)" = 0 ] || missing "needs root to attach loop devices"

build=$(mktemp -d "${TMPDIR:-/tmp}/leftovers-test-XXXXXX") && build=$(realpath "$build") || fail "cannot make a folder"
outside=$(mktemp /tmp/leftovers-test-outside-XXXXXX) || fail "cannot make a file in /tmp"
devices=()
cleanup() {
  local device
  for device in "${devices[@]}"; do losetup -d "$device"; done
  rm -rf "$build" "$outside"
}
trap cleanup EXIT
mkdir "$build/test-tmp"
inside=$build/test-tmp/image
truncate -s 1M "$outside" "$inside" || fail "cannot make the images"

# Attaches FILE between a baseline and a check; the check's report goes to
# $build/report.txt, its exit status is returned; the device is left in attached.
checkAround() {
  local image=$1 device status
  env -u TMPDIR "$check" baseline "$build/baseline.txt" || fail "the baseline failed"
  device=$(losetup -f --show "$image") || fail "losetup could not attach $image"
  devices+=("$device") attached=$device
  env -u TMPDIR "$check" check "$build/baseline.txt" "VELMORA_TEST_BUILD=$build" >"$build/report.txt"
  status=$?
  losetup -d "$device" && unset 'devices[-1]'
  return $status
}

checkAround "$outside"
[ $? = 0 ] || fail "a loop device on a file in /tmp, outside the build, was taken for the tests': $(<"$build/report.txt")"
checkAround "$inside"
[ $? = 1 ] || fail "a loop device on a file inside the build's TMPDIR was not reported: $(<"$build/report.txt")"
grep -qxF "left behind: loop $attached on $inside" "$build/report.txt" ||
  fail "the report does not name the loop device on $inside: $(<"$build/report.txt")"
echo "PASS"

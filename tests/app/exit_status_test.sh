#!/usr/bin/env bash
# `zorbel run` exits 0 when its boot scene loads, and 1 after an error line when the boot scene is
# missing or fails to load.
#
#   exit_status_test.sh PATH/TO/zorbel FIXTURES   (FIXTURES: tests/fixtures/app)
set -uo pipefail

zorbel=${1:?usage: exit_status_test.sh PATH/TO/zorbel FIXTURES}
fixtures=${2:?usage: exit_status_test.sh PATH/TO/zorbel FIXTURES}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0

# content folder | expected status | a line the output must hold
cases=(
    "boots|0|Root: the fixture boots"
    "missing_boot_scene|1|zorbel: the boot scene 'scenes/Boot.scene.json' failed to load"
    "malformed_boot_scene|1|zorbel: the boot scene 'scenes/Boot.scene.json' failed to load"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r content want_status want_text <<<"$entry"
    output=$("$zorbel" run --content "$fixtures/$content" --data "$data/$content" --seconds 0.5 --fast 2>&1)
    status=$?
    if [ "$status" -ne "$want_status" ]; then
        echo "FAIL: $content: exit status $status, expected $want_status"
        failures=$((failures + 1))
    elif ! grep -qF -- "$want_text" <<<"$output"; then
        echo "FAIL: $content: the output lacks \"$want_text\""
        failures=$((failures + 1))
    else
        continue
    fi
    printf '  %s\n' "$output"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"

#!/usr/bin/env bash
# Runs scripts/check-layers on small trees made here: a clean tree passes, and each planted include
# passes or fails as the layer order says, with the fault's file:line and arrow on the output.
#
#   check_layers_test.sh PATH/TO/check-layers
set -uo pipefail

script=${1:?usage: check_layers_test.sh PATH/TO/check-layers}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree where every include runs downward or sideways inside one area.
make_clean_tree() {
    local root=$1
    mkdir -p "$root"/engine/{math,core,scene,ui,testing} "$root"/{core,gameplay,selfie,publisher,progression,ui,flowtasks,kit,app}
    mkdir -p "$root"/tests/engine "$root"/bench
    printf '#pragma once\n' >"$root/engine/math/vector.h"
    printf '#include "engine/math/vector.h"\n#include <vector>\n' >"$root/engine/core/clock.h"
    printf '#include "engine/core/clock.h"\n#include "engine/scene/world.h"\n' >"$root/engine/scene/world.cpp"
    printf '#pragma once\n#include "engine/math/vector.h"\n' >"$root/engine/scene/world.h"
    printf '#include "engine/scene/world.h"\n' >"$root/engine/testing/test_world.h"
    printf '#include "engine/testing/test_world.h"\n' >"$root/engine/register_engine_types.cpp"
    printf '#include "engine/scene/world.h"\n' >"$root/core/hub.h"
    for layer in gameplay selfie publisher; do
        printf '#include "core/hub.h"\n#include "engine/ui/canvas.h"\n' >"$root/$layer/$layer.h"
    done
    printf '#include "gameplay/gameplay.h"\n#include "selfie/selfie.h"\n#include "publisher/publisher.h"\n' \
        >"$root/progression/rules.h"
    printf '#include "progression/rules.h"\n#include "gameplay/gameplay.h"\n' >"$root/ui/screen.h"
    printf '#include "ui/screen.h"\n#include "core/hub.h"\n' >"$root/flowtasks/task.h"
    printf '#include "publisher/publisher.h"\n#include "engine/core/clock.h"\n' >"$root/kit/link.h"
    printf '#include "kit/link.h"\n#include "flowtasks/task.h"\n#include "engine/register_engine_types.cpp"\n' \
        >"$root/app/main.cpp"
    # Tests and benches are not layers: what they include is not checked.
    printf '#include "app/main.cpp"\n' >"$root/tests/engine/world_test.cpp"
    printf '#include "app/main.cpp"\n' >"$root/bench/world_bench.cpp"
    # A commented-out include is not an include.
    printf '// #include "engine/ui/canvas.h"\n' >"$root/engine/math/color.h"
}

expect() {
    local what=$1 want_status=$2 want_line=$3 root=$4
    local output status
    output=$("$script" "$root" 2>/dev/null)
    status=$?
    if [ "$status" -ne "$want_status" ]; then
        echo "FAIL: $what: exit status $status, expected $want_status"
        [ -n "$output" ] && printf '  %s\n' "$output"
        failures=$((failures + 1))
    elif [ -n "$want_line" ] && ! grep -qxF -- "$want_line" <<<"$output"; then
        echo "FAIL: $what: no line '$want_line' in:"
        printf '  %s\n' "$output"
        failures=$((failures + 1))
    elif [ "$want_status" -ne 0 ] && [ "$(wc -l <<<"$output")" -ne 1 ]; then
        echo "FAIL: $what: expected exactly one fault, got:"
        printf '  %s\n' "$output"
        failures=$((failures + 1))
    fi
}

make_clean_tree "$work/clean"
expect "clean tree" 0 "" "$work/clean"

# file | included path | expected status | expected line (for failures)
cases=(
    "engine/math/color.h|engine/scene/world.h|1|engine/math/color.h:2: engine/math -> engine/scene"
    "engine/scene/node.h|engine/scene/world.h|0|"
    "engine/scene/node.h|engine/testing/test_world.h|1|engine/scene/node.h:2: engine/scene -> engine/testing"
    "engine/scene/node.h|engine/register_engine_types.h|1|engine/scene/node.h:2: engine/scene -> engine"
    "engine/scene/node.h|core/hub.h|1|engine/scene/node.h:2: engine/scene -> core"
    "engine/scene/node.h|engine/shaders/lit.h|1|engine/scene/node.h:2: engine/scene -> unknown area 'engine/shaders'"
    "engine/top.h|engine/testing/test_world.h|0|"
    "engine/top.h|gameplay/gameplay.h|1|engine/top.h:2: engine -> gameplay"
    "core/save.h|gameplay/gameplay.h|1|core/save.h:2: core -> gameplay"
    "gameplay/enemy.h|selfie/selfie.h|1|gameplay/enemy.h:2: gameplay -> selfie"
    "selfie/shot.h|publisher/publisher.h|1|selfie/shot.h:2: selfie -> publisher"
    "progression/rules2.h|ui/screen.h|1|progression/rules2.h:2: progression -> ui"
    "ui/hud.h|flowtasks/task.h|1|ui/hud.h:2: ui -> flowtasks"
    "ui/hud.h|kit/link.h|1|ui/hud.h:2: ui -> kit"
    "flowtasks/task2.h|app/main.h|1|flowtasks/task2.h:2: flowtasks -> app"
    "kit/link2.h|core/hub.h|1|kit/link2.h:2: kit -> core"
    "kit/link2.h|gameplay/gameplay.h|1|kit/link2.h:2: kit -> gameplay"
    "core/save.h|tests/support/fixture.h|1|core/save.h:2: core -> unknown layer 'tests'"
)
n=0
for entry in "${cases[@]}"; do
    IFS='|' read -r file include status line <<<"$entry"
    root="$work/case$((++n))"
    cp -r "$work/clean" "$root"
    mkdir -p "$(dirname "$root/$file")"
    # The planted include is the file's second line.
    printf '#pragma once\n#include "%s"\n' "$include" >"$root/$file"
    expect "$file including $include" "$status" "$line" "$root"
done

# A new area folder must be placed in the order, even before anything includes it.
root="$work/new_area"
cp -r "$work/clean" "$root"
mkdir -p "$root/engine/shaders"
printf '#include "engine/math/vector.h"\n' >"$root/engine/shaders/lit.h"
expect "an area folder not in the order" 1 "engine/shaders: unknown area 'engine/shaders' (place it in the area order)" "$root"

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"

#!/bin/bash
# The web edition's browser tests, one step per CTest test:
#   run.sh build <source> <build folder> [cmake options]   the edition, with emscripten
#   run.sh npm <this folder> <work folder>                 the pinned packages, npm ci
#   run.sh browser <this folder> <work folder> <quellmark.html> <story_reference> <test file>
#     (with the web sources, the folder above this one, in QUELLMARK_WEB_SOURCES)
#   run.sh node <this folder> <work folder> <quellmark.html> <script>  (bench.mjs, screenshots.mjs)
set -euo pipefail

step=$1
shift
case "$step" in
build)
    source=$1 build=$2
    shift 2
    emcmake cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel "$@"
    cmake --build "$build" -j2
    ;;
npm)
    tests=$1 work=$2
    mkdir -p "$work"
    cp "$tests/package.json" "$tests/package-lock.json" "$work/"
    cd "$work"
    npm ci --ignore-scripts --no-audit --no-fund
    ;;
browser)
    tests=$1 work=$2 page=$3 reference_tool=$4 file=$5
    # Each test file in a folder of its own under the packages' folder, so
    # that tests run side by side do not overwrite each other's copies.
    here="$work/${file%.test.mjs}"
    mkdir -p "$here"
    cp "$tests"/*.mjs "$here/"
    "$reference_tool" > "$here/reference.json"
    cd "$here"
    QUELLMARK_HTML="$page" QUELLMARK_REFERENCE="$here/reference.json" QUELLMARK_WEB_SOURCES="$tests/.." \
        exec node --test "$file"
    ;;
node)
    tests=$1 work=$2 page=$3 script=$4
    here="$work/${script%.mjs}"
    mkdir -p "$here"
    cp "$tests"/*.mjs "$here/"
    cd "$here"
    QUELLMARK_HTML="$page" exec node "$script"
    ;;
*)
    echo "usage: $0 build|npm|browser|node ..." >&2
    exit 2
    ;;
esac

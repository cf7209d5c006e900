#!/bin/bash
# The Windows executable's check (wine_tests.sh imports) held to its rules:
# a small program linked as the game is (static, with the stack protector and
# checked calls) passes, and each with one part taken away fails with exactly
# the complaints that part gives.
#
# usage: imports_check_test.sh <MinGW-w64 g++> <wine_tests.sh>
set -euo pipefail
cxx=$1 script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A local array (a stack canary under -fstack-protector-strong) and calls
# that _FORTIFY_SOURCE checks.
cat >"$work/program.cpp" <<'EOF'
#include <cstdio>
#include <cstring>
int main(int argc, char **argv)
{
    char line[32];
    std::snprintf(line, sizeof line, "%d arguments", argc);
    std::strcpy(line + 16, argc > 5 ? argv[0] : "-");
    std::puts(line);
    return 0;
}
EOF

hardened="-O2 -fstack-protector-strong -D_FORTIFY_SOURCE=2"
# name | compiler and linker flags | the complaints expected, ';' between them
cases=(
    "as the game is linked|$hardened -static|"
    "libssp as a DLL|$hardened -static-libgcc -static-libstdc++|not part of Windows: libssp-0.dll;libssp not linked in: no stack protector, no checked calls"
    "no stack protector nor checked calls|-O2 -fno-stack-protector -static|libssp not linked in: no stack protector, no checked calls"
    "no ASLR|$hardened -static -Wl,--disable-dynamicbase|DllCharacteristics lacks HIGH_ENTROPY_VA;DllCharacteristics lacks DYNAMIC_BASE"
    "low-entropy ASLR|$hardened -static -Wl,--disable-high-entropy-va|DllCharacteristics lacks HIGH_ENTROPY_VA"
    "no DEP|$hardened -static -Wl,--disable-nxcompat|DllCharacteristics lacks NX_COMPAT"
    "no relocations|$hardened -static -Wl,--disable-reloc-section|DllCharacteristics lacks HIGH_ENTROPY_VA;DllCharacteristics lacks DYNAMIC_BASE;no .reloc section: Windows cannot move it to a random address"
)

failed=0
for case in "${cases[@]}"; do
    IFS='|' read -r name flags expected <<<"$case"
    read -ra flag_list <<<"$flags"
    exe=$work/program.exe
    rm -f "$exe"
    "$cxx" "${flag_list[@]}" "$work/program.cpp" -o "$exe"
    status=0
    output=$(bash "$script" imports "$exe") || status=$?
    # Every line that is not one of the facts it always prints is a complaint.
    got=$(grep -v -e '^DllCharacteristics: ' -e '^size: ' -e ' imports:' <<<"$output" | sort || true)
    want=$(tr ';' '\n' <<<"$expected" | sed '/^$/d' | sort)
    if [[ -n $want ]]; then want_status=1; else want_status=0; fi
    if [[ $got == "$want" && $status == "$want_status" ]]; then
        echo "ok   $name: $(paste -sd';' <<<"${got:-no complaint}")"
    else
        echo "FAIL $name: expected (exit $want_status)"
        echo "${want:-no complaint}" | sed 's/^/       /'
        echo "     got (exit $status)"
        echo "$output" | sed 's/^/       /'
        failed=$((failed + 1))
    fi
done
echo "imports_check_test: ${#cases[@]} programs, $failed failed"
[[ $failed -eq 0 ]]

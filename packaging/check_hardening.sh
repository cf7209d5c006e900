#!/bin/bash
# Reads every ELF file under the folders (or the files) given and fails when
# one lacks the hardening cmake/hardening.cmake builds it with. Each file is
# held to these rules, read with readelf (binutils):
#
#   pie        a position-independent executable: ELF type DYN, and the PIE
#              flag in DT_FLAGS_1 (which tells it from a shared library)
#   relro      a PT_GNU_RELRO segment: relocations made read-only once applied
#   bind-now   BIND_NOW (DT_BIND_NOW, or BIND_NOW in DT_FLAGS or NOW in
#              DT_FLAGS_1): every relocation applied at start-up, so that
#              RELRO covers the whole GOT; with relro, "full RELRO"
#   stack-protector
#              a reference to __stack_chk_fail, which every function that
#              the stack protector guards calls when its canary is hit
#   fortify    at least one checked call (a __*_chk function of the C
#              library's, e.g. __fprintf_chk, __memcpy_chk) is imported; or
#              else the program calls nothing the C library has a checked
#              form of, and then there was nothing to check. memcpy, memmove
#              and memset do not count as calls to check: the compiler
#              itself emits them for block copies and zeroing, with no call
#              in the source, so every C++ program imports them, and
#              _FORTIFY_SOURCE leaves a call unchecked wherever the size of
#              its destination is not known. A program importing any other
#              function that has a checked form (printf, fprintf, snprintf,
#              strcpy, read, ...) and no checked call at all fails.
#
# usage: packaging/check_hardening.sh DIR_OR_FILE...
# Exit status: 0 when every ELF file found passes, 1 when one fails or none
# is found, 2 on a usage error or when a tool is missing.
set -euo pipefail
export LC_ALL=C
PATH=$PATH:/usr/sbin:/sbin   # ldconfig, for a user whose PATH has no sbin

[[ $# -gt 0 ]] || { echo "usage: $0 DIR_OR_FILE..." >&2; exit 2; }
readelf=${READELF:-readelf}
command -v "$readelf" >/dev/null || { echo "$readelf not found (Debian's binutils)" >&2; exit 2; }

# The checked calls the C library offers, from every libc.so.6 the dynamic
# linker knows: __memcpy_chk, __printf_chk, ...
checked_calls=$(
    ldconfig -p | awk '$1 == "libc.so.6" { print $NF }' | sort -u | while read -r libc; do
        "$readelf" --dyn-syms -W "$libc" | awk '{ sub(/@.*/, "", $8); if ($8 ~ /^__.+_chk$/) print $8 }'
    done | sort -u)
[[ -n $checked_calls ]] || { echo "found no C library with checked calls (ldconfig -p)" >&2; exit 2; }
# The functions those check, less the compiler's own memcpy, memmove, memset.
checkable_calls=$(sed -e 's/^__//' -e 's/_chk$//' <<<"$checked_calls" | grep -vx -e memcpy -e memmove -e memset)

is_elf() { [[ -f $1 && ! -L $1 && $(head -c 4 "$1" | od -An -c | tr -d ' ') == '177ELF' ]]; }

failures=0
checked=0
report() {   # report FILE PROPERTY PASS|FAIL DETAIL
    echo "$3 $2: $4"
    [[ $3 == PASS ]] || failures=$((failures + 1))
}

check_file() {
    local file=$1 header segments dynamic symbols imports
    header=$("$readelf" -hW "$file")
    segments=$("$readelf" -lW "$file")
    dynamic=$("$readelf" -dW "$file")
    # Every symbol of .dynsym and, when not stripped, .symtab: name and section.
    symbols=$("$readelf" -sW "$file" | awk 'NF >= 8 && $1 ~ /^[0-9]+:$/ { sub(/@.*/, "", $8); print $7, $8 }')
    imports=$(awk '$1 == "UND" { print $2 }' <<<"$symbols" | sort -u)
    echo "== $file"

    if ! grep -Eq '^\s*Type:\s+DYN\b' <<<"$header"; then
        report "$file" pie FAIL "not position-independent ($(sed -n 's/^\s*Type:\s*//p' <<<"$header"))"
    elif ! grep -Eq '\(FLAGS_1\).*\bPIE\b' <<<"$dynamic"; then
        report "$file" pie FAIL "type DYN without the PIE flag: a shared library, not an executable"
    else
        report "$file" pie PASS "position-independent executable"
    fi

    if grep -Eq '^\s*GNU_RELRO\b' <<<"$segments"; then
        report "$file" relro PASS "GNU_RELRO segment"
    else
        report "$file" relro FAIL "no GNU_RELRO segment"
    fi

    if grep -Eq '\(BIND_NOW\)|\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b' <<<"$dynamic"; then
        report "$file" bind-now PASS "BIND_NOW"
    else
        report "$file" bind-now FAIL "no BIND_NOW: relocations bound lazily, only partial RELRO"
    fi

    if grep -Eq '^\S+ __stack_chk_fail(_local)?$' <<<"$symbols"; then
        report "$file" stack-protector PASS "__stack_chk_fail referenced"
    else
        report "$file" stack-protector FAIL "no __stack_chk_fail: no function carries a stack canary"
    fi

    local checked_here unchecked_here
    checked_here=$(grep -Fx -f <(echo "$checked_calls") <<<"$imports" | tr '\n' ' ' || true)
    unchecked_here=$(grep -Fx -f <(echo "$checkable_calls") <<<"$imports" | tr '\n' ' ' || true)
    if [[ -n $checked_here ]]; then
        report "$file" fortify PASS "checked calls: ${checked_here% }"
    elif [[ -n $unchecked_here ]]; then
        report "$file" fortify FAIL "no checked call, and calls with a checked form: ${unchecked_here% }"
    else
        report "$file" fortify PASS "calls nothing the C library has a checked form of"
    fi
    checked=$((checked + 1))
}

for place in "$@"; do
    [[ -e $place ]] || { echo "no such file or folder: $place" >&2; exit 2; }
    while IFS= read -r -d '' file; do
        is_elf "$file" && check_file "$file"
    done < <(find "$place" -type f -print0 | sort -z)
done

if ((checked == 0)); then
    echo "FAIL: no ELF file in $*"
    exit 1
fi
if ((failures > 0)); then
    echo "check_hardening: $failures failure(s) in $checked ELF file(s)"
    exit 1
fi
echo "check_hardening: $checked ELF file(s) hardened"

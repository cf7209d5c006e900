#!/bin/bash
# packaging/check_hardening.sh held to its rules: small programs linked with
# all of Debian's hardening, and each with one part of it taken away, must be
# failed on exactly the property that part gives, and on nothing else.
#
# usage: check_hardening_test.sh <C++ compiler> <check_hardening.sh>
set -euo pipefail
cxx=$1 check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A program with a local array (a stack canary under -fstack-protector-strong)
# and a call the C library checks when _FORTIFY_SOURCE is set (snprintf into
# an array of known size, and a printf).
cat >"$work/checkable.cpp" <<'EOF'
#include <cstdio>
int main(int argc, char **argv)
{
    char line[32];
    std::snprintf(line, sizeof line, "%d arguments", argc);
    std::printf("%s: %s\n", argv[0], line);
    return 0;
}
EOF
# A program with a local array but no call the C library has a checked form
# of, other than a memcpy into memory whose size the compiler does not know,
# which stays a plain memcpy under _FORTIFY_SOURCE: nothing to check.
cat >"$work/uncheckable.cpp" <<'EOF'
#include <cstdio>
#include <cstdlib>
#include <cstring>
int main(int argc, char **argv)
{
    char name[8] = {};
    for (int i = 0; i < 7 && argv[0][i]; ++i)
        name[i] = argv[0][i];
    std::fputs(name, stdout);
    std::size_t size = std::strlen(argv[argc - 1]) + 1;
    char *copy = static_cast<char *>(std::malloc(size));
    if (copy) {
        std::memcpy(copy, argv[argc - 1], size);
        std::fputs(copy, stdout);
        std::free(copy);
    }
    return 0;
}
EOF

# Everything, as cmake/hardening.cmake builds it (explicit both ways, so that
# no compiler default decides a case); each case adds what takes a part away.
hardened=(-O2 -fPIE -pie -fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2
          -Wl,-z,relro -Wl,-z,now)

# name | program | flags after the hardened ones | the properties that must fail
cases=(
    "hardened|checkable||"
    "not position-independent|checkable|-fno-PIE -no-pie|pie"
    "a shared library, not an executable|checkable|-fPIC -shared|pie"
    "lazy binding|checkable|-Wl,-z,lazy|bind-now"
    "no RELRO|checkable|-Wl,-z,norelro|relro"
    "no stack protector|checkable|-fno-stack-protector|stack-protector"
    "no _FORTIFY_SOURCE|checkable|-U_FORTIFY_SOURCE|fortify"
    "_FORTIFY_SOURCE without optimisation|checkable|-O0 -Wno-cpp|fortify"
    "nothing to check, hardened|uncheckable||"
    "nothing to check, no stack protector|uncheckable|-fno-stack-protector|stack-protector"
    "the flags of a plain build|checkable|-fno-stack-protector -U_FORTIFY_SOURCE -Wl,-z,lazy|bind-now fortify stack-protector"
)

failed=0
for case in "${cases[@]}"; do
    IFS='|' read -r name program extra expected <<<"$case"
    read -ra extra_flags <<<"$extra"
    exe=$work/${name//[^a-zA-Z0-9]/_}
    mkdir -p "$exe"
    "$cxx" "${hardened[@]}" "${extra_flags[@]}" "$work/$program.cpp" -o "$exe/program"
    status=0
    output=$(bash "$check" "$exe") || status=$?
    got=$(sed -n 's/^FAIL \([a-z-]*\):.*/\1/p' <<<"$output" | sort | tr '\n' ' ')
    got=${got% }
    want=$(tr ' ' '\n' <<<"$expected" | sed '/^$/d' | sort | tr '\n' ' ')
    want=${want% }
    # The exit status says whether anything failed.
    if [[ -n $want ]]; then want_status=1; else want_status=0; fi
    if [[ $got == "$want" && $status == "$want_status" ]]; then
        echo "ok   $name: ${got:-nothing} failed"
    else
        echo "FAIL $name: expected ${want:-nothing} to fail (exit $want_status), got ${got:-nothing} (exit $status)"
        echo "$output" | sed 's/^/     /'
        failed=$((failed + 1))
    fi
done

# A folder without any ELF file is a failure, not a pass.
mkdir -p "$work/empty"
echo '#!/bin/sh' >"$work/empty/script"
if bash "$check" "$work/empty" >/dev/null; then
    echo "FAIL a folder with no ELF file passed"
    failed=$((failed + 1))
else
    echo "ok   a folder with no ELF file fails"
fi

echo "check_hardening_test: ${#cases[@]} programs and an empty folder, $failed failed"
[[ $failed -eq 0 ]]

# The hardening Debian gives its programs, for every program this build makes
# with GCC or Clang. On Linux (ELF): position-independent executables, the
# stack protector, checked string, memory and formatted-output calls
# (_FORTIFY_SOURCE, in the configurations that optimise), control-flow
# protection where the processor has it, and relocations made read-only and
# bound at start-up (full RELRO). For Windows with MinGW-w64: the stack
# protector and checked calls, their library linked in statically, and ASLR
# with high-entropy addresses and DEP. The web build gets none of it: none of
# these means anything in WebAssembly.
#
# A flag that the compiler or linker flags given to CMake already set (a
# distribution's packaging passes its own: dpkg-buildflags' CXXFLAGS,
# CPPFLAGS and LDFLAGS) is left to them: ours would come after theirs on the
# command line and override their choice, and a second _FORTIFY_SOURCE of
# another level is a redefinition warning, an error under -Werror.
#
# packaging/check_hardening.sh reads the installed programs and fails when
# any of it is missing; windows/tests/wine_tests.sh checks the Windows one.

option(QUELLMARK_HARDENING "Build with Debian's hardening flags (GCC and Clang; Linux and MinGW-w64)" ON)

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

# Whether the flags given to CMake for compiling (or, with LINK, for linking
# executables) already match <regex>, in any configuration.
function(quellmark_flags_given regex result)
    cmake_parse_arguments(ARG "LINK" "" "" ${ARGN})
    if(ARG_LINK)
        set(prefix CMAKE_EXE_LINKER_FLAGS)
    else()
        set(prefix CMAKE_CXX_FLAGS)
    endif()
    set(given "${${prefix}}")
    foreach(config IN ITEMS DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
        string(APPEND given " ${${prefix}_${config}}")
    endforeach()
    if(given MATCHES "${regex}")
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

# The hardening flags for <kind> (elf or mingw) that the compiler and linker
# take, into <compile_result> and <link_result>.
function(quellmark_hardening_flags kind compile_result link_result)
    set(compile_flags)
    set(link_flags)

    # The stack protector, on every function with an array or a local whose
    # address is taken. MinGW-w64 takes __stack_chk_fail from GCC's libssp,
    # which the compiler driver links only when it sees the flag at link time
    # too; the Windows programs link statically, so libssp goes into the
    # executable and no DLL comes with it.
    quellmark_flags_given("-f(no-)?stack-protector" given)
    if(NOT given)
        check_cxx_compiler_flag(-fstack-protector-strong QUELLMARK_HAVE_STACK_PROTECTOR)
        if(QUELLMARK_HAVE_STACK_PROTECTOR)
            list(APPEND compile_flags -fstack-protector-strong)
            if(kind STREQUAL "mingw")
                list(APPEND link_flags -fstack-protector-strong)
            endif()
        endif()
    endif()

    # Checked calls (memcpy, strcpy, printf and their kin) wherever the
    # compiler knows the size of the destination; on MinGW-w64 their checks
    # are libssp's too. Only where the compiler optimises: at -O0 glibc turns
    # it off with a warning. Left out of the sanitizer build, whose
    # AddressSanitizer checks every access the checked calls would, and more;
    # and where the compiler defines it itself (some distributions' GCC do,
    # at a level of their own).
    quellmark_flags_given("_FORTIFY_SOURCE" given)
    if(NOT given AND NOT QUELLMARK_SANITIZE)
        set(CMAKE_REQUIRED_FLAGS -O2)
        check_cxx_source_compiles("
            #include <cstring>
            #ifdef _FORTIFY_SOURCE
            #error the compiler sets _FORTIFY_SOURCE itself
            #endif
            int main() { return 0; }" QUELLMARK_FORTIFY_UNSET)
        unset(CMAKE_REQUIRED_FLAGS)
        if(QUELLMARK_FORTIFY_UNSET)
            list(APPEND compile_flags "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
        endif()
    endif()

    # A format string that is not a literal, with no arguments, is an error.
    list(APPEND compile_flags -Wformat -Werror=format-security)

    if(kind STREQUAL "elf")
        # Indirect branch tracking and shadow stacks: x86 only; elsewhere the
        # compiler refuses the flag and it is left out.
        quellmark_flags_given("-f(no-)?cf-protection" given)
        if(NOT given)
            check_cxx_compiler_flag(-fcf-protection QUELLMARK_HAVE_CF_PROTECTION)
            if(QUELLMARK_HAVE_CF_PROTECTION)
                list(APPEND compile_flags -fcf-protection)
            endif()
        endif()

        # Relocations made read-only once applied, and all of them applied
        # at start-up: full RELRO.
        quellmark_flags_given("-z[ ,]*(no)?relro" given LINK)
        if(NOT given)
            check_linker_flag(CXX "LINKER:-z,relro" QUELLMARK_HAVE_RELRO)
            if(QUELLMARK_HAVE_RELRO)
                list(APPEND link_flags "LINKER:-z,relro")
            endif()
        endif()
        quellmark_flags_given("-z[ ,]*(now|lazy)" given LINK)
        if(NOT given)
            check_linker_flag(CXX "LINKER:-z,now" QUELLMARK_HAVE_BIND_NOW)
            if(QUELLMARK_HAVE_BIND_NOW)
                list(APPEND link_flags "LINKER:-z,now")
            endif()
        endif()
    else()
        # ASLR (its relocations kept), high-entropy 64-bit addresses and DEP:
        # binutils' defaults since 2.36, asked for all the same.
        foreach(flag IN ITEMS dynamicbase high-entropy-va nxcompat)
            string(MAKE_C_IDENTIFIER "QUELLMARK_HAVE_${flag}" have)
            string(TOUPPER "${have}" have)
            check_linker_flag(CXX "LINKER:--${flag}" ${have})
            if(${have})
                list(APPEND link_flags "LINKER:--${flag}")
            endif()
        endforeach()
    endif()

    set(${compile_result} ${compile_flags} PARENT_SCOPE)
    set(${link_result} ${link_flags} PARENT_SCOPE)
endfunction()

if(NOT QUELLMARK_HARDENING OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    return()
endif()
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    # Position-independent executables, so that the program too is loaded at
    # a random address: CMake compiles them with -fPIE (libraries with -fPIC)
    # and links them with -pie once it knows the linker takes it.
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    quellmark_hardening_flags(elf quellmark_hardening_compile quellmark_hardening_link)
elseif(MINGW)
    quellmark_hardening_flags(mingw quellmark_hardening_compile quellmark_hardening_link)
else()
    return()
endif()
add_compile_options(${quellmark_hardening_compile})
add_link_options(${quellmark_hardening_link})
list(JOIN quellmark_hardening_compile " " quellmark_hardening_compile)
list(JOIN quellmark_hardening_link " " quellmark_hardening_link)
message(STATUS "Hardening: compiling with ${quellmark_hardening_compile}; linking with ${quellmark_hardening_link}")

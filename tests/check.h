// A small test runner for the tests that need no toolkit, so that they build
// and run in every edition's build (under Wine and node too). Cases register
// themselves; a failed check prints where it is, what it compared and the
// context the case gave (the road played, the row of a table); the run ends
// with "N passed, N failed" and exits non-zero on any failure.
//
//   TEST_CASE("a dead end changes nothing") { CHECK_EQ(a, b); REQUIRE(p); }
//   const check::Context road("road: " + ...);   // said with every failure below
//
// REQUIRE ends the case (it returns from the function) when it fails.
// `test [TEXT]` runs only the cases whose names contain TEXT.
#pragma once

#include <concepts>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quellmark::check {

struct Case {
    const char *name;
    void (*run)();
};

inline std::vector<Case> &cases()
{
    static std::vector<Case> all;
    return all;
}

struct Registration {
    Registration(const char *name, void (*run)()) { cases().push_back({name, run}); }
};

// What the current case is looking at, innermost last.
inline std::vector<std::string> &contexts()
{
    static std::vector<std::string> all;
    return all;
}

class Context {
public:
    explicit Context(std::string text) { contexts().push_back(std::move(text)); }
    ~Context() { contexts().pop_back(); }
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;
};

// Failures of the running case; only the first few are printed in full.
inline int &failuresInCase()
{
    static int count = 0;
    return count;
}

inline constexpr int kFailuresPrintedPerCase = 12;

inline bool report(bool ok, const char *file, int line, const std::string &what)
{
    if (ok)
        return true;
    if (++failuresInCase() <= kFailuresPrintedPerCase) {
        std::printf("%s:%d: FAILED: %s\n", file, line, what.c_str());
        for (const std::string &context : contexts())
            std::printf("    %s\n", context.c_str());
    }
    return false;
}

// ---- How values are written in failure messages -------------------------
template <typename T>
std::string describe(const T &value);

inline std::string describe(std::string_view text)
{
    std::string quoted(1, '"');
    quoted.append(text);
    quoted += '"';
    return quoted;
}
inline std::string describe(const std::string &text) { return describe(std::string_view(text)); }
inline std::string describe(const char *text) { return describe(std::string_view(text)); }
inline std::string describe(bool value) { return value ? "true" : "false"; }
inline std::string describe(std::nullptr_t) { return "nullptr"; }

template <typename T>
std::string describe(const std::optional<T> &value)
{
    return value ? describe(*value) : std::string("(none)");
}

template <typename A, typename B>
std::string describe(const std::pair<A, B> &pair)
{
    return describe(pair.first) + ": " + describe(pair.second);
}

template <typename T>
std::string describe(const std::vector<T> &items)
{
    std::string out = "{";
    for (const T &item : items)
        out += (out.size() > 1 ? ", " : "") + describe(item);
    return out + "}";
}

template <typename K, typename V, typename C>
std::string describe(const std::map<K, V, C> &items)
{
    std::string out = "{";
    for (const auto &item : items)
        out += (out.size() > 1 ? ", " : "") + describe(item);
    return out + "}";
}

template <typename T>
std::string describe(const T &value)
{
    if constexpr (requires(std::ostream &out) { out << value; }) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        return "(a value that cannot be printed)";
    }
}

template <typename A, typename B>
bool equal(const char *file, int line, const char *left, const char *right, const A &a, const B &b)
{
    if (a == b)
        return true;
    return report(false, file, line,
                  std::string(left) + " == " + right + "\n      left:  " + describe(a) + "\n      right: "
                      + describe(b));
}

// Runs the registered cases; the exit code of the test program.
inline int runAll(int argc, char **argv)
{
    const std::string_view only = argc > 1 ? argv[1] : "";
    int passed = 0, failed = 0;
    for (const Case &c : cases()) {
        if (std::string_view(c.name).find(only) == std::string_view::npos)
            continue;
        failuresInCase() = 0;
        contexts().clear();
        c.run();
        if (failuresInCase() == 0) {
            ++passed;
        } else {
            ++failed;
            if (failuresInCase() > kFailuresPrintedPerCase)
                std::printf("    ... and %d more failed checks\n", failuresInCase() - kFailuresPrintedPerCase);
            std::printf("FAILED case: %s\n", c.name);
        }
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 && passed > 0 ? 0 : 1;
}

} // namespace quellmark::check

#define QUELLMARK_CHECK_JOIN2(a, b) a##b
#define QUELLMARK_CHECK_JOIN(a, b) QUELLMARK_CHECK_JOIN2(a, b)
#define QUELLMARK_TEST_CASE(function, name)                                                        \
    static void function();                                                                        \
    static const ::quellmark::check::Registration QUELLMARK_CHECK_JOIN(function, _registration){ \
        name, &function};                                                                          \
    static void function()
#define TEST_CASE(name) QUELLMARK_TEST_CASE(QUELLMARK_CHECK_JOIN(testCase_, __LINE__), name)

#define CHECK(condition) ::quellmark::check::report(static_cast<bool>(condition), __FILE__, __LINE__, #condition)
#define CHECK_MESSAGE(condition, message)                                                          \
    ::quellmark::check::report(static_cast<bool>(condition), __FILE__, __LINE__,                   \
                               std::string(#condition) + ": " + (message))
#define CHECK_EQ(a, b) ::quellmark::check::equal(__FILE__, __LINE__, #a, #b, (a), (b))
#define REQUIRE(condition)                                                                         \
    do {                                                                                           \
        if (!CHECK(condition))                                                                     \
            return;                                                                                \
    } while (false)
#define REQUIRE_EQ(a, b)                                                                           \
    do {                                                                                           \
        if (!CHECK_EQ(a, b))                                                                       \
            return;                                                                                \
    } while (false)

// The test program's main: runs every case.
#define QUELLMARK_TEST_MAIN                                                                        \
    int main(int argc, char **argv) { return ::quellmark::check::runAll(argc, argv); }

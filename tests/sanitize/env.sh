# The sanitizer settings of `make sanitize`, sourced before the suite runs.
# faketime preloads its own library ahead of the sanitizer runtime, which the
# address checker would otherwise refuse; leaks are still checked, except the
# ones listed in the suppression file. ncurses is a shared library built
# without frame pointers, so the stacks of its allocations are unwound the slow
# way, or the suppressions would never see its functions' names. The
# allocator never asks the clock when to give memory back: under libfaketime
# that call can come before the library is ready and wait on itself.
sanitize_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=1:abort_on_error=0:strict_string_checks=1:fast_unwind_on_malloc=0:allocator_release_to_os_interval_ms=-1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$sanitize_dir/lsan.supp:print_suppressions=0"

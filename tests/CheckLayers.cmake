# The layers' rules, checked over the source tree. Run as: cmake -DSOURCE_DIR=<top> -P CheckLayers.cmake
#
# Calls go down only (game -> engine -> platform -> host), so no file includes a header of a layer
# above its own.
#
# Vector code chooses its instructions through host/Cpu.h alone: no other file includes an
# intrinsics header, tests a processor's macros or asks the processor.
#
# Only host/ touches the operating system. Outside it no file includes SDL's headers or a header of
# the system's services (system_headers below), nor uses a function or object of the C, POSIX or
# C++ libraries that reaches the system: files, standard streams, clocks, the environment,
# processes, signals, threads (system_calls, called with a "(" after the name; system_names, any
# use). <cstdio> and <cstdlib> stay allowed for what they do in memory (snprintf, strtol, rand):
# their functions that reach the system are listed by name. Only code counts, not comments,
# strings or character literals; std:: and a leading :: name the same function, while a member
# (x.read(, x->read() or a name of another scope (Pack::open) is another function, and a member
# function of one of these names must be named otherwise. std::remove is left out, as <algorithm>
# has one of the same name. The data kit's programs (tools/) and the tests are no layer and may
# use the system.
#
# A use that must stay is listed in tests/LayerExceptions.txt of the tree, one a line:
# "file | what | why", `what` being the header as included (<unistd.h>) or the name (fopen). The
# check fails on every use that is not listed, printing the list, and on a listed one that is no
# longer there.
set(layers host platform engine game)

set(system_headers
    # POSIX and Linux
    "unistd\\.h" "fcntl\\.h" "sys/.*" "dirent\\.h" "pthread\\.h" "signal\\.h" "time\\.h" "dlfcn\\.h"
    "poll\\.h" "termios\\.h" "pwd\\.h" "grp\\.h" "spawn\\.h" "sched\\.h" "semaphore\\.h" "syslog\\.h"
    "malloc\\.h" "glob\\.h" "fnmatch\\.h" "ftw\\.h" "libgen\\.h" "utime\\.h" "netdb\\.h" "execinfo\\.h"
    "netinet/.*" "arpa/.*" "linux/.*"
    # C and C++: the clocks, signals, files and streams, threads
    "csignal" "ctime" "chrono" "filesystem" "fstream" "iostream" "thread" "future" "mutex"
    "shared_mutex" "condition_variable" "semaphore")
set(system_calls
    # Files and the standard streams through <cstdio>
    fopen freopen fclose fread fwrite fseek fseeko ftell ftello fgetpos fsetpos rewind fflush feof
    ferror clearerr fileno setbuf setvbuf fgets fgetc getc getchar gets fputs fputc putc putchar puts
    printf vprintf fprintf vfprintf scanf vscanf fscanf vfscanf perror rename tmpfile tmpnam popen
    pclose
    # Files and folders of POSIX
    open openat creat read write close pread pwrite lseek stat lstat fstat access unlink mkdir rmdir
    chdir getcwd opendir readdir closedir realpath readlink symlink chmod fchmod chown truncate
    ftruncate fsync fdatasync flock fcntl ioctl dup dup2 pipe isatty mmap munmap select poll socket
    # Clocks
    time clock clock_gettime gettimeofday localtime localtime_r gmtime gmtime_r mktime timegm strftime
    ctime asctime sleep usleep nanosleep
    # The environment, the process, signals, the heap's settings
    getenv secure_getenv setenv unsetenv putenv system exit _Exit quick_exit atexit at_quick_exit
    abort fork vfork execl execlp execv execve execvp posix_spawn posix_spawnp wait waitpid kill signal
    sigaction raise getpid getppid getuid geteuid dlopen dlsym setlocale sysconf uname mallopt
    malloc_trim)
set(system_names
    filesystem stdin stdout stderr environ random_device steady_clock system_clock
    high_resolution_clock file_clock utc_clock this_thread jthread)
list(JOIN system_headers "|" headers_pattern)
list(JOIN system_calls "|" calls_pattern)
list(JOIN system_names "|" names_pattern)
# The code's names as found below: a function counts where it is called, an object wherever named.
set(calls_token "^(${calls_pattern})[ \t\r\n]*\\($")
set(uses_token "^(::)?(${names_pattern})[ \t\r\n]*\\(?$")

# What C++ has besides code: line and block comments, string and character literals, and the
# include lines, which are checked as includes.
set(not_code
    "//[^\n]*|/\\*([^*]|\\*+[^*/])*\\*+/|\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\.)*'|#[ \t]*include[^\n]*")

set(exceptions_file tests/LayerExceptions.txt)
set(exceptions "")  # "file|what" of each listed exception
set(exception_lines "")
set(failures "")
if(EXISTS ${SOURCE_DIR}/${exceptions_file})
    file(READ ${SOURCE_DIR}/${exceptions_file} text)
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "\n" ";" text "${text}")
    foreach(line ${text})
        if(line MATCHES "^[ \t]*(#.*)?$")
            continue()
        endif()
        if(NOT line MATCHES "^[ \t]*([^ \t|][^|]*[^ \t|])[ \t]*\\|[ \t]*([^ \t|]+)[ \t]*\\|[ \t]*([^ \t].*)$")
            list(APPEND failures "${exceptions_file}: not \"file | what | why\": ${line}")
            continue()
        endif()
        list(APPEND exceptions "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
        list(APPEND exception_lines "${CMAKE_MATCH_1} | ${CMAKE_MATCH_2} | ${CMAKE_MATCH_3}")
    endforeach()
endif()
set(exceptions_used "")

# A use of the system in a file outside host/: allowed when listed, else a failure.
macro(system_use name what text)
    list(FIND exceptions "${name}|${what}" listed)
    if(listed EQUAL -1)
        list(APPEND failures "${name}: ${text} outside host/")
    else()
        list(APPEND exceptions_used "${name}|${what}")
    endif()
endmacro()

foreach(layer ${layers})
    list(FIND layers ${layer} rank)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
    foreach(source ${sources})
        file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
        if(NOT name MATCHES "^host/Cpu\\.(h|cpp)$")
            file(STRINGS ${source} processor_lines
                 REGEX "intrin\\.h|__builtin_cpu_|__x86_64__|__i386__|__SSE|__AVX|__aarch64__|__ARM_NEON")
            foreach(line ${processor_lines})
                string(STRIP "${line}" line)
                list(APPEND failures "${name}: chooses vector code outside host/Cpu.h: ${line}")
            endforeach()
        endif()
        foreach(line ${includes})
            string(REGEX REPLACE "^[^<\"]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
            if(NOT layer STREQUAL "host" AND header MATCHES "^SDL")
                list(APPEND failures "${name}: includes ${header} outside host/")
            endif()
            if(NOT layer STREQUAL "host" AND header MATCHES "^(${headers_pattern})$")
                system_use(${name} "<${header}>" "includes <${header}>")
            endif()
            string(REGEX MATCH "^[a-z]+" top "${header}")
            list(FIND layers "${top}" included_rank)
            if(included_rank GREATER rank)
                list(APPEND failures "${name}: includes ${header} from a higher layer")
            endif()
        endforeach()
        if(layer STREQUAL "host")
            continue()
        endif()
        # The code's names, each with the member or scope access before it and a "(" after it
        # when it is called; std:: and a leading :: dropped first.
        file(READ ${source} code)
        string(REPLACE ";" " " code " ${code} ")
        string(REGEX REPLACE "${not_code}" " " code "${code}")
        string(REGEX REPLACE "([^A-Za-z0-9_])std::" "\\1" code "${code}")
        string(REGEX REPLACE "([^A-Za-z0-9_:>])::" "\\1" code "${code}")
        string(REGEX MATCHALL "(::|\\.|->)?[A-Za-z_][A-Za-z0-9_]*[ \t\r\n]*\\(?" tokens "${code}")
        foreach(kind calls uses)
            set(found ${tokens})
            list(FILTER found INCLUDE REGEX "${${kind}_token}")
            list(TRANSFORM found REPLACE "^::|[ \t\r\n]+$|[ \t\r\n]*\\($" "")
            list(REMOVE_DUPLICATES found)
            foreach(what ${found})
                system_use(${name} ${what} "${kind} ${what}")
            endforeach()
        endforeach()
    endforeach()
endforeach()

foreach(exception ${exceptions})
    list(FIND exceptions_used "${exception}" used)
    if(used EQUAL -1)
        string(REPLACE "|" " | " shown "${exception}")
        list(APPEND failures "${exceptions_file}: lists ${shown}, which that file no longer has")
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n" text)
    if(exception_lines)
        list(JOIN exception_lines "\n  " listed)
    else()
        set(listed "(none)")
    endif()
    message(NOTICE "${text}\n"
                   "Only host/ touches the operating system. A use outside it that must stay is listed "
                   "in ${exceptions_file} as \"file | what | why\"; listed now:\n  ${listed}")
    message(FATAL_ERROR "The layers' rules are broken (see above).")
endif()

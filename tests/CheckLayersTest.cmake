# The layers check run over small trees made here, each holding what one case needs, with the
# outcome and the lines of its report that each case expects.
# Run as: cmake -DCHECK=<CheckLayers.cmake> -DWORK=<folder for the trees> -P CheckLayersTest.cmake
set_property(GLOBAL PROPERTY case_failures "")

function(tree name)
    file(REMOVE_RECURSE ${WORK}/${name})
    file(MAKE_DIRECTORY ${WORK}/${name})
endfunction()

function(source name path content)
    file(WRITE ${WORK}/${name}/${path} "${content}")
endfunction()

# Runs the check over the tree `name`: `outcome` is PASS or FAIL; each further argument is a regular
# expression that the report must match, or, after a "!", must not match.
function(expect name outcome)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK}/${name} -P ${CHECK}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(problems "")
    if(outcome STREQUAL "PASS" AND NOT result EQUAL 0)
        list(APPEND problems "fails")
    elseif(outcome STREQUAL "FAIL" AND result EQUAL 0)
        list(APPEND problems "passes")
    endif()
    foreach(pattern ${ARGN})
        if(pattern MATCHES "^!(.*)$")
            if(output MATCHES "${CMAKE_MATCH_1}")
                list(APPEND problems "reports '${CMAKE_MATCH_1}'")
            endif()
        elseif(NOT output MATCHES "${pattern}")
            list(APPEND problems "does not report '${pattern}'")
        endif()
    endforeach()
    if(problems)
        list(JOIN problems ", " text)
        string(REPLACE ";" "," output "${output}")
        set_property(GLOBAL APPEND PROPERTY case_failures "${name}: the check ${text}. Its report:\n${output}")
    endif()
endfunction()

set(reader [=[
#include <cstdio>

std::FILE* OpenPack(const char* path) {
    return std::fopen(path, "rb");
}
]=])

# A file opened outside host/: named, and the list of exceptions shown.
tree(fopen_in_platform)
source(fopen_in_platform platform/Reader.cpp "${reader}")
expect(fopen_in_platform FAIL "platform/Reader.cpp: calls fopen outside host/" "listed now:\n  \\(none\\)")

# The same use listed with its reason passes; a listed use that is gone fails, naming it.
tree(fopen_listed)
source(fopen_listed platform/Reader.cpp "${reader}")
source(fopen_listed tests/LayerExceptions.txt [=[
# Uses of the system outside host/.
platform/Reader.cpp | fopen | reads its pack before any host is installed
platform/Writer.cpp | fwrite | gone since
]=])
source(fopen_listed platform/Writer.cpp "void Write() {}\n")
expect(fopen_listed FAIL "lists platform/Writer.cpp \\| fwrite, which that file no longer has"
       "platform/Reader.cpp \\| fopen \\| reads its pack before any host is installed" "!Reader.cpp: calls")
source(fopen_listed tests/LayerExceptions.txt
       "platform/Reader.cpp | fopen | reads its pack before any host is installed\n")
expect(fopen_listed PASS)

# An exception covers its file and its name only.
tree(listed_elsewhere)
source(listed_elsewhere platform/Reader.cpp [=[
#include <cstdio>

size_t ReadPack(const char* path, void* buffer, size_t size) {
    return std::fread(buffer, 1, size, fopen(path, "rb"));
}
]=])
source(listed_elsewhere platform/Other.cpp "${reader}")
source(listed_elsewhere tests/LayerExceptions.txt [=[
platform/Other.cpp | fopen | the other file's reason
platform/Reader.cpp | fread | reads what the other file opened
]=])
expect(listed_elsewhere FAIL "platform/Reader.cpp: calls fopen outside host/" "!Reader.cpp: calls fread"
       "!Other.cpp: calls")

# Headers of the system, its clocks, environment and streams, in every layer above the host.
tree(system_uses)
source(system_uses engine/Folder.cpp [=[
#include <unistd.h>

#include <sys/stat.h>

void Close(int fd) {
    ::close(fd);
}
]=])
source(system_uses game/Paths.h [=[
#include <filesystem>

namespace fs = std::filesystem;
]=])
source(system_uses platform/Stamp.cpp [=[
#include <chrono>
#include <cstdlib>

long Stamp(const char** home) {
    *home = std::getenv("HOME");
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    return std::chrono::steady_clock::now().time_since_epoch().count() + local.tm_min;
}
]=])
source(system_uses platform/Say.cpp [=[
#include <cstdio>

void Say(const char* text) {
    fputs(text, stderr);
}
]=])
expect(system_uses FAIL "engine/Folder.cpp: includes <unistd.h> outside host/"
       "engine/Folder.cpp: includes <sys/stat.h> outside host/" "engine/Folder.cpp: calls close outside host/"
       "game/Paths.h: includes <filesystem> outside host/" "game/Paths.h: uses filesystem outside host/"
       "platform/Stamp.cpp: includes <chrono> outside host/" "platform/Stamp.cpp: calls getenv outside host/"
       "platform/Stamp.cpp: calls time outside host/" "platform/Stamp.cpp: calls localtime_r outside host/"
       "platform/Stamp.cpp: uses steady_clock outside host/" "platform/Say.cpp: calls fputs outside host/"
       "platform/Say.cpp: uses stderr outside host/" "!<cstdlib>" "!<cstdio>")

# What only looks like a use: comments, strings, characters, members, other scopes, longer names,
# the format attribute; and host/, which may use the system.
tree(not_uses)
source(not_uses platform/Look.cpp [=[
#include <cstdio>
#include <cstdlib>

// The pack is opened with fopen( once; /* read( */ stays a comment.
/* A block comment that names close(fd),
   time(nullptr) and exit(1) over lines. */
struct Track {
    float time = 0.0f;
};

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

int Look(Track& track, Track* other, const char* name) {
    const char* call = "fopen(name, \"rb\") and 'read('";
    const char quote = '"';
    const char open = '(';
    track.time = 1.0f;
    other->time = 2.0f;
    int fopen_count = Pack::open(name) + Reader::read(name, 1);
    char text[16];
    std::snprintf(text, sizeof text, "%d", std::atoi(name) + std::rand());
    return myfopen(call) + quote + open + fopen_count + other->read(text) + track.write(text);
}
]=])
source(not_uses host/posix/Files.cpp [=[
#include <fcntl.h>
#include <unistd.h>

int Open(const char* path) {
    return open(path, O_RDONLY);
}
]=])
expect(not_uses PASS)

# The older rules: no header of a higher layer, no SDL outside host/.
tree(higher_layers)
source(higher_layers platform/Up.cpp "#include \"engine/Renderer.h\"\n")
source(higher_layers engine/Window.cpp "#include <SDL.h>\n")
expect(higher_layers FAIL "platform/Up.cpp: includes engine/Renderer.h from a higher layer"
       "engine/Window.cpp: includes SDL.h outside host/")

get_property(failures GLOBAL PROPERTY case_failures)
if(failures)
    list(JOIN failures "\n" text)
    message(NOTICE "${text}")
    message(FATAL_ERROR "Some cases of the layers check went wrong (see above).")
endif()

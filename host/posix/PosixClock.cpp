// The local time of host/Clock.h, by the C library's time zone rules (TZ, /etc/localtime).
#include <time.h>

#include "host/Clock.h"

namespace host {

LocalTime LocalTimeNow() {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    LocalTime time;
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    return time;
}

}  // namespace host

#ifndef TESTS_POSIX_ONLY_H_
#define TESTS_POSIX_ONLY_H_

// Included by the POSIX back end, so that it builds on every POSIX system:
// a call below, which Linux has and some POSIX systems (macOS among them)
// lack, fails the build there too. The headers that declare them come first,
// so only a use is refused.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#pragma GCC poison pipe2 dup3 accept4 ppoll execvpe sigtimedwait sigwaitinfo
#pragma GCC poison clock_nanosleep posix_fallocate posix_fadvise strchrnul
#pragma GCC poison epoll_create epoll_create1 epoll_ctl epoll_wait eventfd
#pragma GCC poison signalfd pidfd_open memfd_create prctl

#endif  // TESTS_POSIX_ONLY_H_

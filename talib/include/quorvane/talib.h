/*
 * The one header through which the project reaches a TA library: the installed TA-Lib
 * when the build defines QUORVANE_SYSTEM_TALIB, otherwise the project's own library.
 * Both offer the same abstract interface.
 */
#ifndef QUORVANE_TALIB_H
#define QUORVANE_TALIB_H

#if defined(QUORVANE_SYSTEM_TALIB)
#  if defined(QUORVANE_TALIB_HEADER_IN_SUBDIR)
#    include <ta-lib/ta_libc.h>
#  else
#    include <ta_libc.h>
#  endif
#else
#  include <quorvane/talib_api.h>
#endif

#endif

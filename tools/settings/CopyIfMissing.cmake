# cmake -DSOURCE=<file> -DTARGET=<file> -P CopyIfMissing.cmake: a first settings file that a
# user may have edited since is never overwritten.
if(NOT EXISTS "${TARGET}")
    configure_file("${SOURCE}" "${TARGET}" COPYONLY)
endif()

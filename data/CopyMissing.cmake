# cmake -DSOURCE=<folder> -DTARGET=<folder> -P CopyMissing.cmake: copies each file of SOURCE
# into TARGET unless TARGET already has one of that name (the program folder keeps its own
# system settings).
file(GLOB files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(name IN LISTS files)
    if(NOT EXISTS ${TARGET}/${name})
        file(COPY ${SOURCE}/${name} DESTINATION ${TARGET})
    endif()
endforeach()

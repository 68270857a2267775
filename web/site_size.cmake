# Fails unless the site's files together stay under MAX bytes: the page loads all of them.
# Usage: cmake -DSITE=DIR -DMAX=BYTES -P site_size.cmake
file(GLOB files ${SITE}/*)
set(total 0)
foreach(f ${files})
  file(SIZE ${f} size)
  math(EXPR total "${total} + ${size}")
endforeach()
if(total GREATER_EQUAL MAX)
  message(FATAL_ERROR "the site in ${SITE} takes ${total} bytes, not under ${MAX}")
endif()
message(STATUS "the site takes ${total} bytes, under ${MAX}")

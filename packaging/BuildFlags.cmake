# Debian's hardening flags, as dpkg-buildflags gives them to every package
# built on this system: fortified C library calls, stack protection, format
# checks, and a read-only relocation table bound at start. Only the
# hardening features are asked for, and __FILE__ keeps its full path (the
# tests find their sources through it).
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath"
            ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  if(kind STREQUAL LDFLAGS)
    add_link_options(${flags})
  else()
    add_compile_options(${flags})
  endif()
  message(STATUS "dpkg-buildflags ${kind}: ${flags}")
endforeach()

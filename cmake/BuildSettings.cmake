# Build settings that distinguish the deliverables.
set(GLIMRA_HOST_VERSION 25 CACHE STRING "Host version the plug-in is built for (13 to 25)")
set(GLIMRA_TARGET_CPU x64 CACHE STRING "Target processor setting (x64 or x86)")
set_property(CACHE GLIMRA_TARGET_CPU PROPERTY STRINGS x64 x86)

if(NOT GLIMRA_HOST_VERSION MATCHES "^[0-9]+$" OR GLIMRA_HOST_VERSION LESS 13 OR GLIMRA_HOST_VERSION GREATER 25)
  message(FATAL_ERROR "GLIMRA_HOST_VERSION must be 13..25, got '${GLIMRA_HOST_VERSION}'")
endif()
if(NOT GLIMRA_TARGET_CPU STREQUAL "x64" AND NOT GLIMRA_TARGET_CPU STREQUAL "x86")
  message(FATAL_ERROR "GLIMRA_TARGET_CPU must be x64 or x86")
endif()

# Class identifiers of the host application object, one per host version.
# These are this project's own identifiers for its stand-in host.
set(_glimra_clsids
  13 "{6A1F3C20-0D13-4B7E-9A10-3C5D00000013}"
  14 "{6A1F3C20-0D13-4B7E-9A10-3C5D00000014}"
  15 "{6A1F3C20-0D13-4B7E-9A10-3C5D00000015}"
  16 "{6A1F3C20-0D13-4B7E-9A10-3C5D00000016}"
  17 "{6A1F3C20-0D13-4B7E-9A10-3C5D00000017}"
  18 "{6A1F3C20-0D13-4B7E-9A10-3C5D00000018}"
  19 "{6A1F3C20-0D13-4B7E-9A10-3C5D00000019}"
  20 "{6A1F3C20-0D13-4B7E-9A10-3C5D00000020}"
  21 "{6A1F3C20-0D13-4B7E-9A10-3C5D00000021}"
  22 "{6A1F3C20-0D13-4B7E-9A10-3C5D00000022}"
  23 "{6A1F3C20-0D13-4B7E-9A10-3C5D00000023}"
  24 "{6A1F3C20-0D13-4B7E-9A10-3C5D00000024}"
  25 "{6A1F3C20-0D13-4B7E-9A10-3C5D00000025}")
list(FIND _glimra_clsids "${GLIMRA_HOST_VERSION}" _idx)
math(EXPR _idx "${_idx} + 1")
list(GET _glimra_clsids ${_idx} _clsid_default)
set(GLIMRA_HOST_CLSID "${_clsid_default}" CACHE STRING "Class identifier of the host application object")
# A changed host version picks its own identifier unless the user set one by hand.
if(DEFINED _GLIMRA_LAST_HOST_VERSION AND NOT _GLIMRA_LAST_HOST_VERSION STREQUAL GLIMRA_HOST_VERSION)
  set(GLIMRA_HOST_CLSID "${_clsid_default}" CACHE STRING "Class identifier of the host application object" FORCE)
endif()
set(_GLIMRA_LAST_HOST_VERSION "${GLIMRA_HOST_VERSION}" CACHE INTERNAL "")

if(GLIMRA_HOST_VERSION LESS_EQUAL 16)
  set(GLIMRA_OLD_TYPELIB 1)
else()
  set(GLIMRA_OLD_TYPELIB 0)
endif()

if(GLIMRA_TARGET_CPU STREQUAL "x64")
  set(GLIMRA_IS_X64 1)
  set(GLIMRA_CPU_SUFFIX "x64")
  set(GLIMRA_RESOURCE_LIBRARY "QXx64.dll")
else()
  set(GLIMRA_IS_X64 0)
  set(GLIMRA_CPU_SUFFIX "")
  set(GLIMRA_RESOURCE_LIBRARY "QX.dll")
endif()
set(GLIMRA_PLUGIN_NAME "Glimra${GLIMRA_HOST_VERSION}q3${GLIMRA_CPU_SUFFIX}")

set(GLIMRA_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_SOURCE_DIR}/cmake/build_config.h.in" "${GLIMRA_GENERATED_DIR}/glimra/build_config.h" @ONLY)
message(STATUS "Glimra: host ${GLIMRA_HOST_VERSION}, ${GLIMRA_TARGET_CPU}, plug-in ${GLIMRA_PLUGIN_NAME}, resources ${GLIMRA_RESOURCE_LIBRARY}")

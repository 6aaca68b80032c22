# The emulated PC: console, keyboard and speaker, run time, graphics library, VGA, devices.
file(GLOB SKYLEAP_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
add_library(skyleap_platform STATIC ${SKYLEAP_PLATFORM_SOURCES})
target_include_directories(skyleap_platform PUBLIC ${CMAKE_SOURCE_DIR}/src)

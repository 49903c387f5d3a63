# Debian's hardening flags (what dpkg-buildflags gives with hardening=+all),
# for every target of the build the package is made from: a strong stack
# protector and stack clash probes, checked string and memory functions
# (_FORTIFY_SOURCE needs optimisation, so not in a Debug build), control-flow
# protection where the processor has it, position-independent executables,
# and relocations made read-only after immediate binding. The sanitizer and
# fuzzing builds keep their own instrumentation instead.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -fstack-clash-protection
                    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
  add_compile_options(-fcf-protection)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)

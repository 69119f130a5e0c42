# Both programs read files that anyone may hand them: what is installed and packaged is built
# with the protections a Debian package is expected to carry, the flags that dpkg-buildflags
# gives with DEB_BUILD_MAINT_OPTIONS=hardening=+all, and those that hardening-check looks for:
# a strong stack protector, fortified C library calls, stack-clash and control-flow protection,
# read-only relocations bound at start-up, and a position-independent executable. Each target of
# the programs links demo_hardening, and each installed executable calls demo_harden_program.
#
# The sanitizer and fuzzer builds turn it off: the fortified variants of memcpy and the like
# bypass the address sanitizer's own checks of those calls, and its instrumentation of the stack
# already does more than a stack protector.
option(DEMO_HARDENING "Build the programs with the distribution's hardening flags" ON)

add_library(demo_hardening INTERFACE)

if(DEMO_HARDENING)
    include(CheckCXXCompilerFlag)
    include(CheckLinkerFlag)
    include(CheckPIESupported)

    # A flag this compiler or this processor lacks (control-flow protection is x86's) is left
    # out rather than failing the build.
    foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "DEMO_HAS${flag}" supported)
        check_cxx_compiler_flag(${flag} ${supported})
        if(${supported})
            target_compile_options(demo_hardening INTERFACE ${flag})
        endif()
    endforeach()
    target_compile_options(demo_hardening INTERFACE -Wformat -Werror=format-security)
    # The fortified calls need the optimiser, which a build without one lacks (the C library
    # then only warns). Any level the compiler or the user set before is replaced.
    target_compile_options(demo_hardening INTERFACE
        "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")

    check_linker_flag(CXX "LINKER:-z,relro,-z,now" DEMO_HAS_BIND_NOW)
    if(DEMO_HAS_BIND_NOW)
        target_link_options(demo_hardening INTERFACE "LINKER:-z,relro,-z,now")
    endif()

    check_pie_supported(OUTPUT_VARIABLE pie_message LANGUAGES CXX)
    if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
        message(WARNING "The programs cannot be position-independent executables: ${pie_message}")
    endif()
endif()

# An installed executable: hardened, and position-independent where the toolchain can link it
# so (the libraries it links are compiled for it by the toolchain's default or by Qt's rule).
function(demo_harden_program target)
    target_link_libraries(${target} PRIVATE demo_hardening)
    if(DEMO_HARDENING)
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
endfunction()

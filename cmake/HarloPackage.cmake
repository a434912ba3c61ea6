# The Debian package (cpack -G DEB): what `cmake --install` puts under the
# prefix, placed under /usr, with the package's own documents and the
# maintainer scripts that apply the udev rule to a plugged-in amplifier.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME harlo-control)
set(CPACK_PACKAGE_VENDOR Brennic)
set(CPACK_PACKAGE_CONTACT "Brennic <support@brennic-audio.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.brennic-audio.com)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control program for the Harlo car-audio DSP amplifier")
set(CPACK_PACKAGE_DESCRIPTION "Finds the Harlo amplifier on the USB bus, reads its parameters and sends
every edit of gains, equalisers, crossovers, delays, the mixer, presets and
settings to it while the user edits.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The libraries the program links (Qt 5, hidapi, libudev, the C++ runtime)
# come from dpkg-shlibdeps; the files it loads at run time are named here:
# the CJK font its style sheets ask for and Qt's own translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qttranslations5-l10n")
set(CPACK_STRIP_FILES ON)

# The copyright and the changelog, in the package only (the component is
# left out of `cmake --install`). Debian wants the changelog compressed
# without a time stamp.
set(debian_src ${PROJECT_SOURCE_DIR}/resources/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${debian_src}/changelog)
execute_process(COMMAND gzip -9nc ${debian_src}/changelog OUTPUT_FILE ${PROJECT_BINARY_DIR}/changelog.gz
                RESULT_VARIABLE gzip_failed)
if(gzip_failed)
  message(FATAL_ERROR "gzip could not compress ${debian_src}/changelog")
endif()
install(FILES ${debian_src}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME}
        COMPONENT debian-docs EXCLUDE_FROM_ALL)
# cpack installs both components by name, into its own staging tree: the
# manifest of a `cmake --install` in this build folder stays as it was.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME};/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian-docs;/")

# udev reloads its rules and replays the hidraw devices after install and removal.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${debian_src}/postinst ${debian_src}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

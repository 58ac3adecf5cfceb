# Install layout and the Debian package.
#
#   <prefix>/bin/starlap
#   <prefix>/share/starlap/                                  the assets (found from ../share/starlap)
#   <prefix>/share/applications/org.starlap.Starlap.desktop
#   <prefix>/share/metainfo/org.starlap.Starlap.metainfo.xml
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/starlap.png     16 … 512
#
# `cpack -G DEB` in a build tree makes starlap_<version>_<arch>.deb for /usr; its Depends come
# from dpkg-shlibdeps (the libraries the binary links) plus what the game opens at run time.

set(STARLAP_APP_ID org.starlap.Starlap)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${STARLAP_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${STARLAP_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/icons/ DESTINATION share/icons)

set(CPACK_PACKAGE_NAME starlap)
set(CPACK_PACKAGE_VENDOR "Starlap developers")
set(CPACK_PACKAGE_CONTACT "Starlap developers <starlap@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D driving game: hand-built tracks against the clock")
set(CPACK_PACKAGE_DESCRIPTION
    "Pick a car, paint it, and drive hand-built levels: cross the start line, collect the coins and\n"
    "reach the finish before the clock runs out. Finishes earn stars and gold for new cars.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened at run time, so dpkg-shlibdeps cannot see them: GL through libepoxy, and fonts through
# fontconfig (one that covers Chinese labels as well as Latin ones).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

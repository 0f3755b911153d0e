# Installing Wrenloft as Linux software: the program, its resource folder and what the desktop
# reads (the launcher entry, the project file type, the icons and the software-centre text), and
# the Debian package made from the same rules (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)

# The name of the launcher entry, the icon and the software-centre component.
set(WRENLOFT_APP_ID com.brambleoakworks.wrenloft)
set(_packaging ${PROJECT_SOURCE_DIR}/packaging)

# The icon is drawn once, as SVG; the theme's PNG sizes are rendered from it at build time.
set(_icon_sizes 16 24 32 48 64 128 256 512)
set(_icon_folder ${CMAKE_BINARY_DIR}/icons/hicolor)
add_executable(wl_render_icons ${_packaging}/render_icons.cpp)
target_link_libraries(wl_render_icons PRIVATE Qt6::Gui Qt6::Svg)
set(_icon_pngs)
foreach(side IN LISTS _icon_sizes)
  list(APPEND _icon_pngs ${_icon_folder}/${side}x${side}/apps/${WRENLOFT_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${_icon_pngs}
  COMMAND wl_render_icons ${_packaging}/wrenloft-icon.svg ${_icon_folder} ${WRENLOFT_APP_ID} ${_icon_sizes}
  DEPENDS wl_render_icons ${_packaging}/wrenloft-icon.svg
  COMMENT "Rendering the application icon's PNG sizes"
  VERBATIM)
add_custom_target(wl_icons ALL DEPENDS ${_icon_pngs})
# Whatever builds the program (scripts/run builds nothing else) leaves a tree ready to install.
add_dependencies(wrenloft wl_icons)

install(TARGETS wrenloft RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The same folder the program in the build folder reads.
install(DIRECTORY ${WRENLOFT_RESOURCES_BUILD_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/wrenloft)
install(FILES ${_packaging}/${WRENLOFT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_packaging}/${WRENLOFT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_packaging}/wrenloft-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ${WRENLOFT_APP_ID}.xml)
install(FILES ${_packaging}/wrenloft-icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${WRENLOFT_APP_ID}.svg)
foreach(side IN LISTS _icon_sizes)
  install(FILES ${_icon_folder}/${side}x${side}/apps/${WRENLOFT_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps)
endforeach()

# The Debian package. Its library dependencies come from dpkg-shlibdeps (which adds the browser's
# helper process with its library); the packages below are what the program loads at run time
# without linking them: Qt's platform plugins, the editor's faces, the video background's
# GStreamer plugins and a spelling dictionary.
set(WRENLOFT_PACKAGE_MAINTAINER "Wrenloft maintainers <maintainers@wrenloft.invalid>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME wrenloft)
set(CPACK_PACKAGE_VENDOR "Bramble Oak Works")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "distraction-free editor for long-form prose in Markdown")
# Lines of the package's long description, as dpkg shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Wrenloft is a quiet editor for long-form prose written in Markdown: a styled"
  "Markdown source editor with notes, an outline reference and a live preview,"
  "offline writing review, autosave with saved versions, draft syncing between"
  "two machines, and exports to Markdown, plain text, PDF, DOCX and HTML.")
set(CPACK_PACKAGE_CONTACT "${WRENLOFT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, \
fonts-dejavu-core, fonts-sil-charis, fonts-texgyre, fonts-urw-base35, \
gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, hunspell-en-us | hunspell-dictionary")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-image-formats-plugins, xdg-utils, \
fonts-symbola, fonts-unifont, fonts-droid-fallback")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-speech-speechd-plugin | qt6-speech-flite-plugin, \
gstreamer1.0-plugins-bad, gstreamer1.0-libav")
include(CPack)

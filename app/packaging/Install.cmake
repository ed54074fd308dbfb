# What `cmake --install` puts on a user's machine: the program, its desktop entry and icon, the
# document type for the desktop's file associations, and the program's own plug-ins folder.
include(GNUInstallDirs)
if(TARGET quorvane)
  install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT application)
endif()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quorvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT application)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quorvane.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT application)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quorvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT application)
# Beside bin/ as PluginManager looks for it, whatever the platform's library folder is called.
install(DIRECTORY DESTINATION lib/quorvane/plugins COMPONENT application)

# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of the installed files: `cpack -G DEB` in the build folder. Its dependencies
# are read off the program's shared libraries by dpkg-shlibdeps, so they follow the Qt the
# program was built against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tomelark)
set(CPACK_PACKAGE_VENDOR "The Tomelark authors")
set(CPACK_PACKAGE_CONTACT "The Tomelark authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for plain-text books")
set(CPACK_PACKAGE_DESCRIPTION
    "Tomelark lists the .txt books of a folder and shows a book's whole text in one large,\n\
word-wrapped view. It finds a word, a phrase or a chapter-and-verse reference, lets\n\
the reader choose the font, and remembers the folder, the book, the window and the\n\
reading position between runs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

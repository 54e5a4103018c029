# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Read by cpack before it makes a package: a package needs someone who answers for it.
if(NOT CPACK_PACKAGE_CONTACT)
  message(FATAL_ERROR "No package maintainer. Configure again with -DSOLAR_MAINTAINER=\"Name <address>\", "
    "or with DEBFULLNAME and DEBEMAIL set, then make the package.")
endif()

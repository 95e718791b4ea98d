#!/bin/sh
# Tells the desktop about added or removed MIME types and applications
# under PREFIX; quietly does nothing where the tools are not installed.
# usage: refresh-desktop.sh PREFIX
prefix=${1:-/usr/local}
if command -v update-mime-database >/dev/null 2>&1 && [ -d "$prefix/share/mime" ]; then
  update-mime-database "$prefix/share/mime" || true
fi
if command -v update-desktop-database >/dev/null 2>&1 && [ -d "$prefix/share/applications" ]; then
  update-desktop-database -q "$prefix/share/applications" || true
fi
exit 0

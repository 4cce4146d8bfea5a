#!/usr/bin/env bash
# Writes the compressed changelog a Debian package carries (share/doc/NAME/changelog.gz).
# The date is SOURCE_DATE_EPOCH's when set, so that two builds of one version are identical.
# Usage: changelog.sh NAME VERSION OUT.gz
set -euo pipefail
name=$1
version=$2
out=$3
{
  echo "$name ($version) stable; urgency=medium"
  echo
  echo "  * Release $version."
  echo
  echo " -- Mirrowen developers <dev@mirrowen.invalid>  $(LC_ALL=C date -u -R -d @"${SOURCE_DATE_EPOCH:-0}")"
} | gzip -9n >"$out"

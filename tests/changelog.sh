#!/usr/bin/env bash
# Fails unless the changelog's newest entry, its first line, is for the version project()
# gives, so that a version bump needs an entry; also checks that entry's maintainer line.
# Usage: changelog.sh CHANGELOG VERSION
set -euo pipefail
changelog=$1
version=$2
newest=$(head -n 1 "$changelog")
[[ $newest =~ ^orvatools\ \(([^\)]*)\)\ [a-z-]+\;\ urgency=[a-z]+$ ]] ||
    { echo "$changelog: the first line is not an entry's heading: $newest" >&2; exit 1; }
[ "${BASH_REMATCH[1]}" = "$version" ] ||
    { echo "$changelog: the newest entry is for ${BASH_REMATCH[1]}, not $version" >&2; exit 1; }
trailer=$(grep -m 1 '^ -- ' "$changelog")
[[ $trailer =~ ^\ --\ .+\ \<.+@.+\>\ \ [A-Z][a-z]{2},\ [0-9]{1,2}\ [A-Z][a-z]{2}\ [0-9]{4}\ [0-9:]{8}\ [+-][0-9]{4}$ ]] ||
    { echo "$changelog: the newest entry's maintainer line is malformed: $trailer" >&2; exit 1; }
echo "$changelog: newest entry $version"

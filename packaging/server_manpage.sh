#!/usr/bin/env bash
# Writes the leaderboard server's manual page from its own --help, so that the page never
# drifts from the options the program takes.
# Usage: server_manpage.sh MIRROWEN_LEADERBOARD OUT.1
set -euo pipefail
server=$1
out=$2
esc() { printf '%s' "${1//-/\\-}"; }
{
  echo '.TH MIRROWEN-LEADERBOARD 1 "" "mirrowen-leaderboard" "Mirrowen"'
  echo '.SH NAME'
  echo 'mirrowen\-leaderboard \- leaderboard server of the Mirrowen puzzle'
  echo '.SH SYNOPSIS'
  echo '.B mirrowen\-leaderboard'
  echo '[\fIoptions\fR]'
  echo '.br'
  echo '.B mirrowen\-leaderboard backup \-\-db'
  echo '\fIFILE\fR \fIOUT\fR'
  echo '.SH DESCRIPTION'
  echo 'Serves the game'"'"'s daily, weekly and all-time rankings over HTTP, from one SQLite file or'
  echo 'from Redis shared by many instances. /health tells a load balancer whether the store can'
  echo 'write; /metrics gives the counters in the Prometheus text format. SIGINT or SIGTERM stops it.'
  echo '.SH OPTIONS'
  # An option line ("  --name ARG   text"), or the text of the one above it (indented further).
  "$server" --help | sed -n '2,$p' | while IFS= read -r line; do
    if [[ $line =~ ^\ \ (--[a-z-]+)(\ [A-Za-z|:]+)?\ *(.*)$ ]]; then
      echo '.TP'
      arg=${BASH_REMATCH[2]# }
      echo "\\fB$(esc "${BASH_REMATCH[1]}")\\fR${arg:+ \\fI$(esc "$arg")\\fR}"
      [ -n "${BASH_REMATCH[3]}" ] && esc "${BASH_REMATCH[3]}" && echo
    elif [[ $line =~ ^mirrowen-leaderboard\ backup ]]; then
      echo '.SH BACKUP'
      echo '.B mirrowen\-leaderboard backup \-\-db'
      echo '\fIFILE\fR \fIOUT\fR'
      echo '.br'
    else
      esc "$(echo "$line" | sed 's/^ *//')"
      echo
    fi
  done
  echo '.SH FILES'
  echo '.TP'
  echo '\fI$XDG_DATA_HOME/mirrowen/leaderboard.sqlite\fR'
  echo 'the default SQLite store; \fIFILE.lock\fR beside it is held while a server uses it'
  echo '.SH EXIT STATUS'
  echo '0 when stopped by a signal, 1 when the store or the port cannot be opened (or another server'
  echo 'holds the file), 2 for a bad option.'
} >"$out"

#!/usr/bin/env bash
# The dynamic symbols of libtessra.so are exactly the JNI entry points a Java host links.
set -euo pipefail
lib="$1"
expected="JNI_OnLoad
JNI_OnUnload
Java_jp_co_Tessra_AppActivity_addMovieReward
Java_jp_co_Tessra_AppActivity_changedMaioStatus
Java_jp_co_Tessra_AppActivity_closeAdmobMovie
Java_jp_co_Tessra_AppActivity_closeGameInterstitial
Java_jp_co_Tessra_AppActivity_closeMaioMovie
Java_jp_co_Tessra_AppActivity_failedOpenInterstitial
Java_jp_co_Tessra_AppActivity_isloadedAdmobMovie
Java_jp_co_Tessra_GameRunner_backKey
Java_jp_co_Tessra_GameRunner_enterBackground
Java_jp_co_Tessra_GameRunner_enterForeground
Java_jp_co_Tessra_GameRunner_nativeRun
Java_jp_co_Tessra_GameRunner_runOnGameThread
Java_jp_co_Tessra_GameRunner_touch
Java_jp_co_norima_AlertViewAndroid_onClickCallback"
actual="$(nm -D --defined-only "$lib" | awk '$2 == "T" { print $3 }' | LC_ALL=C sort)"
if [ "$actual" != "$(printf '%s\n' "$expected" | LC_ALL=C sort)" ]; then
  echo "exported functions of $lib differ from the JNI entry points:"
  diff <(printf '%s\n' "$expected" | LC_ALL=C sort) <(printf '%s\n' "$actual") || true
  exit 1
fi
echo "all $(printf '%s\n' "$expected" | wc -l) JNI entry points exported, nothing else"

# Sourced by the transcripts of the enclosure settings on a host file that
# may not be changed (". "$TESTDIR/element_settings.sh"").
#
# Makes host.json (and before.json, its copy) in the current folder from
# the fixture of enclosures of every family: c0 (family 6) and its SAF-TE
# enclosure /e0 with a drive in slot 0; c1 (family 7) and its SES enclosure
# /e1; c3 (family 8) and its SES enclosure /c3/e1 with the drives of a
# RAID-1 /c3/u0 in slots 0 and 1 and two alarms, alm1 sounding and muted.
# KV_EMULATED_HOST names host.json.
#
# kv_element_settings (an array)
#   Every enclosure setting the commands can ask for: fan speed, alarm
#   mute, unmute, on and off (SES), the identify of an SES fan, power
#   supply and temperature sensor (the request an enclosure's show sends,
#   and sends back, to learn whether the element has one), slot identify
#   (SES and SAF-TE) and the port and unit identify that go through it,
#   the SAF-TE alarm audibility.
# kv_host KIND
#   Makes host.json, a copy of before.json (made afresh when it differs),
#   of KIND: "writable", "read-only" (no write permission), "not writable"
#   (the user may read but not write it) or "lock read-only" (the user may
#   write the host file but only read its lock file). kv_writable makes it
#   writable again.
# kv_run KIND COMMAND...
#   Runs the command as the user of KIND, on no standard input: the runs
#   of the last two kinds go without the capabilities that let root past
#   file permissions.
# kv_try KIND COMMAND...
#   Runs the command once on the host file made KIND and prints the exit
#   status, whether the host file was kept, and what the command printed
#   (standard output, then standard error), without empty lines.
# kv_shows KIND
#   Runs the show of every enclosure ("show all") as the user of KIND.
export KV_EMULATED_HOST="$PWD/host.json"
jq '.machine.controllers[3] |= (
      .drives = [{"port": 0, "capacity": 976773168, "model": "KV-DISK-500", "enclosure": 1, "slot": 0},
                 {"port": 1, "capacity": 976773168, "model": "KV-DISK-500", "enclosure": 1, "slot": 1}]
      | .units = [{"number": 0, "type": "raid1", "members": [0, 1]}]
      | .enclosures.list[0].alarms = [{}, {"muted": true, "tones": 1}])
    | del(.request_log)' \
  "$FIXTURES/enclosureobj/hosts.json" > host.json
"$KV_CLI" help > /dev/null && cp host.json before.json

kv_element_settings=(
  "/c3/e1/fan0 set speed=5" "/c3/e1/alm0 set alarm=mute" "/c3/e1/alm1 set alarm=unmute"
  "/c3/e1/alm0 set alarm=on tone=2" "/c3/e1/alm1 set alarm=off"
  "/c3/e1/fan0 set identify=on" "/c3/e1/pwrs0 set identify=on" "/c3/e1/temp0 set identify=on"
  "/c3/e1/slot0 set identify=on" "/c3/p0 set identify=on" "/c3/u0 set identify=on"
  "/e1/fan0 set speed=5" "/e1/alm0 set alarm=mute" "/e1/fan0 set identify=on"
  "/e1/slot0 set identify=on" "/e0/alm0 set alarm=mute" "/e0/slot0 set identify=on"
  "/c0/p0 set identify=on")

kv_as_user() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --inh-caps=-dac_override,-dac_read_search \
            --bounding-set=-dac_override,-dac_read_search "$@"
  else "$@"; fi
}

kv_host() {
  kv_writable && { cmp -s host.json before.json || cp before.json host.json; }
  case $1 in
    read-only) chmod 0444 host.json ;;
    "not writable") chmod 0464 host.json ;;
    "lock read-only") chmod 0444 host.json.lock ;;
  esac
}

kv_writable() {
  chmod 0644 host.json host.json.lock
}

kv_run() {
  local kind=$1
  shift
  case $kind in
    writable|read-only) "$KV_CLI" "$@" ;;
    *) kv_as_user "$KV_CLI" "$@" ;;
  esac < /dev/null
}

kv_try() {
  local status kept=kept
  kv_host "$1"
  kv_run "$@" > out.txt 2> err.txt
  status=$?
  kv_writable
  cmp -s host.json before.json || kept=changed
  echo "  $1: status $status, host file $kept"
  cat out.txt err.txt | sed -e '/^$/d' -e 's|^.*[/\\]\(host\.json[^:]*\):|\1:|' -e 's/^/    /'
}

kv_shows() {
  local enclosure
  for enclosure in /c3/e1 /e1 /e0; do kv_run "$1" "$enclosure" show all; done
}

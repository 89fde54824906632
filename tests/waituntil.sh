# Sourced by the session scripts.
# wait_until WHAT PID LOG TRIES PAUSE COMMAND...: runs COMMAND every PAUSE seconds until it
# succeeds. Gives up, saying WHAT and showing LOG, after TRIES tries or once PID has ended.
wait_until() {
  wait_what=$1 wait_pid=$2 wait_log=$3 wait_limit=$4 wait_pause=$5
  shift 5
  wait_tries=0
  until "$@"; do
    wait_tries=$((wait_tries + 1))
    if [ "$wait_tries" -gt "$wait_limit" ] || ! kill -0 "$wait_pid" 2>/dev/null; then
      echo "$wait_what; its messages:" >&2
      cat "$wait_log" >&2
      return 1
    fi
    sleep "$wait_pause"
  done
}

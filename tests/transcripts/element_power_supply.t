The commands of an enclosure power supply, /cN/eM/pwrsK and /eM/pwrsK.
Controller c0 (family 8) has the SES enclosures e0 (supplies in every
state), e3 (whose elements ignore every control, so identify is not
supported there) and e5 (whose status page cannot be read and whose
controls fail); controller c1 (family 6) has the SAF-TE enclosure /e0,
where power supplies answer only to help.

  $ cp "$FIXTURES/elements/host.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ . "$TESTDIR/batch.sh"

The row: status and state, then the DC condition as voltage and current,
read only for a supply whose status is OK, then the identify indication.
Each condition is read from its own bit, so a supply reporting two of them
shows both (pwrs7 reports over-voltage and over-current together). The
eight supplies are shown at one prompt, each table whole.

  $ kv_shown "/c0/e0/pwrs"{0..7}" show"
  [/c0/e0/pwrs0 show]
  
  PowerSupply  Status         State  Voltage        Current        Identify
  ---------------------------------------------------------------------------
  pwrs0        OK             on     OK             OK             Off     
  
  [/c0/e0/pwrs1 show]
  
  PowerSupply  Status         State  Voltage        Current        Identify
  ---------------------------------------------------------------------------
  pwrs1        OK             on     OK             OVER-CURRENT   Off     
  
  [/c0/e0/pwrs2 show]
  
  PowerSupply  Status         State  Voltage        Current        Identify
  ---------------------------------------------------------------------------
  pwrs2        OK             on     UNDER-VOLTAGE  OK             Off     
  
  [/c0/e0/pwrs3 show]
  
  PowerSupply  Status         State  Voltage        Current        Identify
  ---------------------------------------------------------------------------
  pwrs3        FAIL           off    -              -              Off     
  
  [/c0/e0/pwrs4 show]
  
  PowerSupply  Status         State  Voltage        Current        Identify
  ---------------------------------------------------------------------------
  pwrs4        NOT-INSTALLED  -      -              -              Off     
  
  [/c0/e0/pwrs5 show]
  
  PowerSupply  Status         State  Voltage        Current        Identify
  ---------------------------------------------------------------------------
  pwrs5        OFF            off    -              -              Off     
  
  [/c0/e0/pwrs6 show]
  
  PowerSupply  Status         State  Voltage        Current        Identify
  ---------------------------------------------------------------------------
  pwrs6        UNKNOWN        -      -              -              Off     
  
  [/c0/e0/pwrs7 show]
  
  PowerSupply  Status         State  Voltage        Current        Identify
  ---------------------------------------------------------------------------
  pwrs7        OK             on     OVER-VOLTAGE   OVER-CURRENT   Off     
  

Word errors: a missing command word or a bad word after "show" or "set"
is 128, any other command word 129. "set" with nothing after it does
nothing and is no error. The errors are asked at one prompt.

  $ kv_words /c0/e0/pwrs0 "" "foo" "identify" "show foo" "show identify foo" "set foo" "set identify=" "set identify=maybe"
  []
  Error: (CLI:128) Invalid power supply command syntax.
  
  [foo]
  Error: (CLI:129) Specified enclosure power supply does not exist.
  
  [identify]
  Error: (CLI:129) Specified enclosure power supply does not exist.
  
  [show foo]
  Error: (CLI:128) Invalid power supply command syntax.
  
  [show identify foo]
  /c0/e0/pwrs0 Identify status = Off
  Error: (CLI:128) Invalid power supply command syntax.
  
  [set foo]
  Error: (CLI:128) Invalid power supply command syntax.
  
  [set identify=]
  Error: (CLI:128) Invalid power supply command syntax.
  
  [set identify=maybe]
  Error: (CLI:128) Invalid power supply command syntax.
  
  $ "$KV_CLI" /c0/e0/pwrs0 set; echo "rc=$?"
  
  rc=0

Help: one topic in every enclosure; after "show" and "set" reading goes
on. The help after "show" runs alone, for its status (the command
succeeds), before the other two, which run at one prompt.

  $ "$KV_CLI" /c0/e0/pwrs0 show help identify
  
    /cx/ex/pwrsx show
    /cx/ex/pwrsx show identify
  
  /c0/e0/pwrs0 Identify status = Off
  
  $ kv_batch "/c0/e0/pwrs0 help extra" "/c0/e0/pwrs0 set help identify=on"
  $ cat batch/1
  
    /cx/ex/pwrsx show
    /cx/ex/pwrsx show identify
  
  
    /cx/ex/pwrsx set identify=<on|off>
  
  
  $ cat batch/2
  
    /cx/ex/pwrsx set identify=<on|off>
  
  Setting Power Supply Identify on /c0/e0/pwrs0 to [on] ... Done.
  
  

Identify: set and read back; where the enclosure does not carry the change
out, N/A and the "not supported" line (a single line end), without a
change. The commands run at one prompt, each output under "[command]" with
its empty lines.

  $ kv_shown "/c0/e0/pwrs1 set identify=on" "/c0/e0/pwrs1 show identify" "/c0/e3/pwrs0 show identify" "/c0/e3/pwrs0 set identify=on"
  [/c0/e0/pwrs1 set identify=on]
  Setting Power Supply Identify on /c0/e0/pwrs1 to [on] ... Done.
  
  
  [/c0/e0/pwrs1 show identify]
  /c0/e0/pwrs1 Identify status = On
  
  [/c0/e3/pwrs0 show identify]
  /c0/e3/pwrs0 Identify status = N/A
  
  [/c0/e3/pwrs0 set identify=on]
  Power Supply Identify is not supported.
  

Every read of a power supply that fails ends the command with the
library's error, in the middle of its table too.

  $ "$KV_CLI" /c0/e5/pwrs0 show
  
  PowerSupply  Status         State  Voltage        Current        Identify
  ---------------------------------------------------------------------------
  (0x03:0x0204): Drive timeout
  
  
  [1]
  $ "$KV_CLI" /c0/e5/pwrs0 show identify
  (0x03:0x0204): Drive timeout
  
  
  [1]
  $ "$KV_CLI" /c0/e5/pwrs0 set identify=on
  Setting Power Supply Identify on /c0/e5/pwrs0 to [on] ... (0x03:0x0204): Drive timeout
  
  
  [1]

Outside SES enclosures "show" and "set" are refused with 129 (asked at one
prompt); help works.

  $ kv_words /e0/pwrs0 "" "show" "set" "set identify=on" "foo"
  []
  Error: (CLI:128) Invalid power supply command syntax.
  
  [show]
  Error: (CLI:129) Specified enclosure power supply does not exist.
  
  [set]
  Error: (CLI:129) Specified enclosure power supply does not exist.
  
  [set identify=on]
  Error: (CLI:129) Specified enclosure power supply does not exist.
  
  [foo]
  Error: (CLI:129) Specified enclosure power supply does not exist.
  
  $ "$KV_CLI" /e0/pwrs0 ?
  
    /cx/ex/pwrsx show
    /cx/ex/pwrsx show identify
  
  
    /cx/ex/pwrsx set identify=<on|off>
  
  

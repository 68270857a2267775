# Where a program's instructions go, from a callgrind output file: the instructions executed in
# each object (the dynamic loader, the C library, the program), and by phase: start-up before
# main (loading, binding the imports, the C library's set-up), main, and exit after it. Within
# main, the inclusive count of each function that `parts` names ("name=label,..."; a name is
# matched without its parameters, its namespace and its symbol version).
# Usage: awk -v parts=build_catalogue=catalogue,write=write -f breakdown.awk callgrind.out
#
# The file's format: ob= and fn= lines set the object and function that the cost lines after
# them belong to; a name is given once with its number, "fn=(12) main", and by number alone
# after that. A calls= line says that the cost line after it is the inclusive cost of a call
# from the current function, not its own.

function named(line, table,    id, rest) {
    rest = substr(line, index(line, "=") + 1)
    if (rest !~ /^\([0-9]+\)/)
        return rest
    id = substr(rest, 2, index(rest, ")") - 2)
    if (index(rest, ") ") > 0)
        table[id] = substr(rest, index(rest, ") ") + 2)
    return table[id]
}

function short(name) {
    if (name ~ /^\(below main\)/)
        return name
    sub(/^\(anonymous namespace\)::/, "", name)
    sub(/[(@].*$/, "", name)
    return name
}

function object(path) {
    if (path ~ /\/ld-linux[^\/]*\.so[^\/]*$|\/ld64\.so[^\/]*$|\/ld\.so[^\/]*$/)
        return "ld.so"
    if (path ~ /\/libc\.so[^\/]*$/)
        return "libc"
    return "program"
}

function thousands(n,    s) {
    s = sprintf("%d", n)
    while (s ~ /[0-9][0-9][0-9][0-9]/)
        sub(/[0-9][0-9][0-9]($|,)/, ",&", s)
    return s
}

/^ob=/ { ob = object(named($0, objects)); next }
/^cob=/ { named($0, objects); next }
/^fn=/ { fn = short(named($0, functions)); next }
/^cfn=/ { named($0, functions); next }
/^calls=/ { call = 1; next }
/^([0-9]|[+*-])/ {
    cost = $NF
    total += cost
    if (call)
        total -= cost  # counted where it was executed
    else
        own[ob] += cost
    inclusive[fn] += cost
    call = 0
}

END {
    printf "    by object: ld.so %s, libc %s, program %s\n",
           thousands(own["ld.so"]), thousands(own["libc"]), thousands(own["program"])
    main = inclusive["main"]
    last = inclusive["exit"]
    line = ""
    n = split(parts, wanted, ",")
    for (i = 1; i <= n; ++i) {
        split(wanted[i], pair, "=")
        line = line sprintf("%s %s; ", pair[2], thousands(inclusive[pair[1]]))
    }
    printf "    by phase: start-up %s, main %s%s, exit %s\n", thousands(total - main - last),
           thousands(main), (line == "" ? "" : " (" substr(line, 1, length(line) - 2) ")"),
           thousands(last)
}

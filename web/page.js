// The page's side of setupfind: it turns the form into the program's arguments, standard
// input and files (request.js says how), runs the program's own main in a new WebAssembly
// instance, and shows what the program wrote. It works nothing out itself. Everything the
// program writes is shown as text; the picture is parsed as XML, so that a name holding markup
// stays text.
'use strict';

const $ = (id) => document.getElementById(id);
// A file picked from disk keeps its own bytes (a text field would turn CR LF into LF and
// bytes that are not UTF-8 into U+FFFD) for as long as its field shows its text unchanged.
const picked = {};
const encoder = new TextEncoder();

// Bytes a program writes, collected one at a time as the C library hands them over.
class byte_sink {
    constructor() {
        this.bytes = new Uint8Array(4096);
        this.length = 0;
    }
    put(b) {
        if (this.length === this.bytes.length) {
            const grown = new Uint8Array(this.bytes.length * 2);
            grown.set(this.bytes);
            this.bytes = grown;
        }
        this.bytes[this.length++] = b & 255;
    }
    take() { return this.bytes.slice(0, this.length); }
}

// The module, compiled once for the page; each run instantiates it anew.
let compiled = null;

function instantiate(config) {
    return (imports, receive) => {
        compiled ??= WebAssembly.compile(config.embedded_wasm());
        compiled.then((module) => WebAssembly.instantiate(module, imports)
                                      .then((instance) => receive(instance, module)));
        return {};
    };
}

// Runs setupfind once in a fresh instance: the program keeps its state in static arrays and
// ends with exit(), so an instance serves one run. files maps names to their bytes.
async function run_setupfind(args, stdin_bytes, files) {
    const out = new byte_sink();
    const err = new byte_sink();
    let next = 0;
    let status = null;
    const config = {
        noInitialRun: true,
        stdin: () => (next < stdin_bytes.length ? stdin_bytes[next++] : null),
        stdout: (b) => out.put(b),
        stderr: (b) => err.put(b),
        onExit: (code) => { status = code; },
        print: () => {},
        printErr: () => {},
    };
    config.instantiateWasm = instantiate(config);
    const started = performance.now();
    const program = await create_setupfind(config);
    program.FS.mkdir('/in');
    for (const [name, bytes] of files) {
        const slash = name.lastIndexOf('/');
        if (slash > 0)
            program.FS.mkdirTree('/in/' + name.slice(0, slash));
        program.FS.writeFile('/in/' + name, bytes);
    }
    program.FS.chdir('/in');
    let returned;
    try {
        returned = program.callMain([...args]);  // a copy: callMain may change the array it is given
    } catch (e) {
        for (const b of encoder.encode('setupfind stopped: ' + e + '\n'))
            err.put(b);
    }
    const ms = performance.now() - started;
    return {stdout: out.take(), stderr: err.take(), status: status ?? returned, ms};
}

// The form's fields by id, as request.js takes them: each field's text, a flag's check.
function form_fields() {
    const fields = {};
    for (const option of [...value_options, ...file_options])
        fields[option] = $(option).value;
    for (const option of file_options)
        fields[option + '-name'] = $(option + '-name').value;
    fields['at-start'] = $('at-start').value;
    fields['at-end'] = $('at-end').value;
    for (const option of flag_options)
        fields[option] = $(option).checked;
    return fields;
}

// The run the form asks for; a file picked from disk gives its own bytes while its text stands.
function request_from_form() {
    return request_from_fields(form_fields(), (option, text) => (
        picked[option]?.text === text ? picked[option].bytes : encoder.encode(text)));
}

// A choice the list does not offer (a link may hold any text) is added to it, so that the
// program sees the value and answers it as it would on the command line.
function set_value(field, value) {
    if (field.tagName === 'SELECT' && ![...field.options].some((o) => o.value === value))
        field.add(new Option(value, value));
    field.value = value;
}

function fill_form(fragment) {
    const fields = fields_from_fragment(fragment);
    for (const option of file_options) {
        $(option).value = fields[option];
        $(option + '-name').value = fields[option + '-name'];
    }
    for (const option of value_options)
        set_value($(option), fields[option]);
    $('at-start').value = fields['at-start'];
    $('at-end').value = fields['at-end'];
    for (const option of flag_options)
        $(option).checked = fields[option];
}

function update_fragment() {
    const fragment = fragment_from_fields(form_fields());
    history.replaceState(null, '', fragment === '' ? location.pathname + location.search
                                                   : '#' + fragment);
}

const decoder = new TextDecoder('utf-8');
let last_request = null;
// The program's --help, run once when the page opens: shown on request, and it tells whether
// this setupfind lays its picture out for a width.
let help_text = '';
let has_width = false;
const help_read = run_setupfind(['--help'], new Uint8Array(0), new Map()).then((help) => {
    help_text = decoder.decode(help.stdout);
    has_width = help_text.includes('--width=');
});
// The last line of a usage error sends a command-line user to --help; the page offers the
// help itself in its place.
const help_hint = "\nTry 'setupfind --help' for more information.\n";

// The picture's width: its box's, within what --width takes.
function picture_width() {
    return Math.min(4000, Math.max(320, Math.floor($('picture').clientWidth)));
}

// The picture: parsed as SVG, so that its text stays text, and shown only if it is one.
function show_picture(bytes) {
    const picture = $('picture');
    picture.replaceChildren();
    if (bytes.length === 0)
        return;
    const doc = new DOMParser().parseFromString(decoder.decode(bytes), 'image/svg+xml');
    const root = doc.documentElement;
    if (root.namespaceURI !== 'http://www.w3.org/2000/svg' || root.localName !== 'svg' ||
        doc.getElementsByTagName('parsererror').length > 0) {
        picture.textContent = 'The picture is not valid SVG.';
        return;
    }
    picture.appendChild(document.importNode(root, true));
}

// A picture wider than its box scrolls in it, and then takes the keyboard's focus too.
function mark_scrolling(box) {
    if (box.scrollWidth > box.clientWidth || box.scrollHeight > box.clientHeight)
        box.tabIndex = 0;
    else
        box.removeAttribute('tabindex');
}

// Words, each in a box that a line breaks before or after, never inside (but for a word wider
// than the line), so that an option stays whole; the spaces between stay text, so that the
// words copy as they read.
function append_words(element, words) {
    for (const [i, w] of words.entries()) {
        if (i > 0)
            element.append(' ');
        const word = document.createElement('span');
        word.className = 'word';
        word.textContent = w;
        element.append(word);
    }
}

function show_command(words) {
    $('command-line').replaceChildren();
    append_words($('command-line'), words);
}

function show_diagnostics(text) {
    const hinted = text.endsWith(help_hint);
    $('diagnostics').textContent = hinted ? text.slice(0, -help_hint.length + 1) : text;
    $('help-offer').hidden = !hinted;
    if (!hinted)
        show_help(false);
    $('diagnostics-box').hidden = text === '';
}

function show_help(shown) {
    $('help').textContent = help_text;
    $('help').hidden = !shown;
    $('show-help').setAttribute('aria-expanded', String(shown));
}

// The request's picture, drawn for its box's width where the program takes one.
let drawn_width = null;

async function draw_picture(request) {
    await help_read;
    $('picture-box').hidden = false;  // measured as shown
    drawn_width = has_width ? picture_width() : null;
    const width = drawn_width === null ? [] : ['--width=' + drawn_width];
    const drawn = await run_setupfind([...request.args, '--svg', ...width], request.stdin,
                                      request.files);
    made['--svg'] = drawn;
    offer_downloads();
    show_picture(drawn.stdout);
    $('picture-box').hidden = drawn.stdout.length === 0;
    mark_scrolling($('picture'));
}

// A window turned or resized has the picture drawn anew for its box's new width.
let resizing = null;
function redraw_for_width() {
    clearTimeout(resizing);
    resizing = setTimeout(async () => {
        if (drawn_width === null || $('run').disabled || $('picture-box').hidden ||
            picture_width() === drawn_width)
            return;
        await draw_picture(last_request);
        document.body.dataset.redrawn = String(Number(document.body.dataset.redrawn ?? 0) + 1);
    }, 150);
}

async function run_form() {
    const request = request_from_form();
    last_request = request;
    show_command(command_words(request));
    $('run').disabled = true;
    $('answer').hidden = false;
    try {
        const answer = await run_setupfind(request.args, request.stdin, request.files);
        $('output').textContent = decoder.decode(answer.stdout);
        $('table-box').hidden = answer.stdout.length === 0;
        show_diagnostics(decoder.decode(answer.stderr));
        $('status').textContent = String(answer.status ?? 'none');
        $('timing').textContent = answer.ms.toFixed(1);
        // Status 2 is trouble: what the run wrote is no answer to save.
        made = {};
        offering = answer.status !== 2;
        offer_downloads();
        await draw_picture(request);
        if (answer.status !== 2)
            await make_downloads(request);
    } catch (e) {
        show_diagnostics('The page could not run setupfind: ' + e);
    }
    $('run').disabled = false;
    document.body.dataset.runs = String(Number(document.body.dataset.runs ?? 0) + 1);
    performance.mark('answered');
}

// The downloads: the answer's request in another mode each, made with the answer (the picture
// is the one shown), so that only an output the run made is offered. For one that setupfind
// refused (status 2: too many lines for it, say) the note below the buttons says why, in the
// program's words.
const outputs = {
    '--tsv': {button: 'download-tsv', what: 'table as TSV', name: 'setupfind.tsv',
              type: 'text/tab-separated-values'},
    '--svg': {button: 'download-svg', what: 'picture (SVG)', name: 'setupfind.svg', type: 'image/svg+xml'},
    '--entries': {button: 'download-entries', what: 'setup file', name: 'setups.txt', type: 'text/plain'},
};
let made = {};
let offering = false;

async function make_downloads(request) {
    for (const mode of ['--tsv', '--entries']) {
        made[mode] = await run_setupfind([...request.args, mode], request.stdin, request.files);
        offer_downloads();
    }
}

// The line that ends a refused run's diagnostics says what stopped it.
function refusal(stderr) {
    let text = decoder.decode(stderr);
    if (text.endsWith(help_hint))
        text = text.slice(0, 1 - help_hint.length);
    const lines = text.split('\n').filter((l) => l !== '');
    return lines.length > 0 ? lines[lines.length - 1] : 'setupfind ended with status 2';
}

function offer_downloads() {
    const refused = new Map();  // reason -> the outputs it stopped
    for (const [mode, output] of Object.entries(outputs)) {
        const answer = made[mode];
        $(output.button).hidden = answer === undefined || answer.status === 2;
        if (answer?.status === 2) {
            const why = refusal(answer.stderr);
            refused.set(why, [...(refused.get(why) ?? []), output.what]);
        }
    }
    $('not-made').replaceChildren();
    for (const [why, what] of refused) {
        if ($('not-made').childNodes.length > 0)
            $('not-made').append(document.createElement('br'));
        append_words($('not-made'), ('No ' + what.join(' and no ') + ': ' + why).split(' '));
    }
    $('downloads').hidden = !offering;
    $('not-made').hidden = !offering || refused.size === 0;
}

// After a run, the answer is brought into view (on a phone it is below the form) and takes the
// focus, so that the keyboard and a screen reader go on from it.
function bring_answer_into_view() {
    const heading = $('answer-heading');
    heading.focus({preventScroll: true});
    const top = heading.getBoundingClientRect().top;
    if (top < 0 || top > window.innerHeight - heading.offsetHeight)
        heading.scrollIntoView({block: 'start'});
}

function save(bytes, name, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

function download(mode) {
    if (made[mode] !== undefined)
        save(made[mode].stdout, outputs[mode].name, outputs[mode].type);
}

// A file picked from disk fills its text field and names the file it is read as.
async function read_picked(option) {
    const file = $(option + '-file').files[0];
    if (file === undefined)
        return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    $(option).value = decoder.decode(bytes);
    picked[option] = {text: $(option).value, bytes};
    $(option + '-name').value = file.name;
    update_fragment();
}

function start() {
    const form = $('query');
    form.addEventListener('submit', (e) => {
        e.preventDefault();
        update_fragment();
        run_form().then(bring_answer_into_view);
    });
    $('show-help').addEventListener('click', () => show_help($('help').hidden));
    form.addEventListener('input', (e) => {
        if (e.target.type !== 'file')
            update_fragment();
    });
    for (const option of file_options)
        $(option + '-file').addEventListener('change', () => read_picked(option));
    for (const [mode, output] of Object.entries(outputs))
        $(output.button).addEventListener('click', () => download(mode));
    window.addEventListener('resize', redraw_for_width);
    // A link, an example's or a shared one, runs at once and brings its answer into view too.
    window.addEventListener('hashchange', () => {
        fill_form(location.hash.slice(1));
        run_form().then(bring_answer_into_view);
    });
    $('run').disabled = false;
    const fragment = location.hash.slice(1);
    if (fragment !== '') {
        fill_form(fragment);
        run_form().then(bring_answer_into_view);
    }
    document.body.dataset.ready = 'yes';
    performance.mark('ready');
}

start();

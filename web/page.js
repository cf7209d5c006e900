// The game's window in the page. The program (web/main.cpp, compiled to
// WebAssembly) builds the buttons here and runs every click; this script
// only shows what the game does, hands the clicks back and does what the
// program says follows them.
'use strict';

// The program (its script and its WebAssembly) comes gzipped, as seven-bit
// text in elements that the browser does not run. Once the opening is
// painted it is unpacked and started in the background, each step a task of
// its own, so that a slow phone shows the story at once and never stops
// taking input.
let programWasm = null;
const nextTask = () => new Promise((resolve) => setTimeout(resolve));
var Module = {
    instantiateWasm(imports, receiveInstance) {
        nextTask()
            .then(() => WebAssembly.instantiate(programWasm, imports))
            .then((result) => nextTask().then(() => receiveInstance(result.instance, result.module)));
        return {};
    },
    // The program has loaded: it starts in a task of its own.
    postRun: [() => nextTask().then(() => Module._quellmark_start())],
};

// Unpacked 16 KB at a time, each in a task of its own: the whole
// WebAssembly at once would hold a slow phone up for a while. (Read from the
// stream itself: a Response around it takes a first-time set-up of several
// milliseconds.) `bytesOf` is the font script's (web/font.js), which runs
// first.
async function unpacked(id) {
    const packed = bytesOf(id);
    await nextTask();
    const unpacking = new DecompressionStream('gzip');
    const writer = unpacking.writable.getWriter();
    (async () => {
        for (let at = 0; at < packed.length; at += 16384) {
            await writer.write(packed.subarray(at, at + 16384));
            await nextTask();
        }
        await writer.close();
    })();
    const pieces = [];
    const reader = unpacking.readable.getReader();
    for (let piece = await reader.read(); !piece.done; piece = await reader.read())
        pieces.push(piece.value);
    const whole = new Uint8Array(pieces.reduce((size, piece) => size + piece.length, 0));
    let at = 0;
    for (const piece of pieces) {
        whole.set(piece, at);
        at += piece.length;
    }
    return whole;
}

// Painted means with the font in (a browser may decode a face made from
// bytes in the background): the story's text is invisible until then.
document.fonts.ready
    .then(() => new Promise((resolve) => {
        if (document.hidden)
            setTimeout(resolve);
        else
            requestAnimationFrame(() => setTimeout(resolve));
    }))
    .then(() => unpacked('program-wasm'))
    .then((wasm) => {
        programWasm = wasm;
        return nextTask();
    })
    .then(() => unpacked('program-js'))
    .then((script) => nextTask().then(() => new TextDecoder().decode(script)))
    .then((script) => {
        // The security policy allows this script by its hash, as the page's own.
        const program = document.createElement('script');
        program.textContent = script;
        document.body.append(program);
    });

// The page's address gets a fragment naming no element (#play): a screen
// reader (Orca) then does not read the whole page out when it has loaded,
// buttons first, on top of the opening, which the page reads out itself,
// whole and once, before it names the top choice.
if (!location.hash)
    history.replaceState(null, '', '#play');

var quellmarkPage = (function () {
    const form = document.querySelector('main.form');
    const choices = document.getElementById('choices');
    const memo = form.querySelector('.narrative');
    const box = document.getElementById('message');
    const boxText = document.getElementById('message-text');
    const boxOk = document.getElementById('message-ok');
    const announcer = document.getElementById('announcer');
    const buttons = [];   // in the roster's order
    let paragraphs = [];   // the narrative being written
    // The buttons' font size, and their padding, which takes 8 design pixels
    // of their width. Captions are measured as the browser draws them.
    const kFontSize = 14, kPadding = 8;
    const measure = document.createElement('canvas').getContext('2d');
    // The page comes with the opening written in. Until the program runs,
    // a tap on a choice waits for it; while it writes the opening, the
    // paragraphs already there are kept where the text is the same (no
    // flash, and a player who has scrolled stays where he is). Once it has
    // started, the program describes the roster's buttons a few at a time
    // (the opening's are taken over, the others made), or one at once where
    // it needs it, so that no task keeps a phone from taking input for long.
    const kBuildSliceMs = 2;   // four times that on a slow phone, or more on a busy one: still no long task
    let running = false, waitingPress = null;
    let rosterSize = 0, described = 0;   // the roster's buttons, and how many are built
    choices.addEventListener('click', (event) => {
        const button = event.target.closest('button.control');
        if (!running && button && !waitingPress)
            waitingPress = button;
    });

    function place(element, [left, top, width, height]) {
        const style = element.style;
        style.setProperty('--left', left);
        style.setProperty('--top', top);
        style.setProperty('--width', width);
        style.setProperty('--height', height);
    }

    // A story text written into `element`, each footnote mark ("^") held
    // on one line with the word it follows (Firefox would break the line
    // between "!" and "^"); the text itself is unchanged. As make_page.py
    // writes the opening.
    function writeText(element, text) {
        element.textContent = '';
        text.split(/(\S*\^)/).forEach((piece, i) => {
            if (i % 2) {
                const word = document.createElement('span');
                word.className = 'marked';
                word.textContent = piece;
                element.append(word);
            } else if (piece) {
                element.append(piece);
            }
        });
    }

    // A caption too long for its button is drawn in the smaller size of
    // the same font that the program found for it.
    function setCaption(button, caption, accessibleName, fontSize) {
        writeText(button, caption);
        if (accessibleName)
            button.setAttribute('aria-label', accessibleName);
        else
            button.removeAttribute('aria-label');
        if (fontSize < kFontSize)
            button.style.setProperty('--font-size', fontSize);
        else
            button.style.removeProperty('--font-size');
    }

    // How long the page waits for a screen reader (Orca in chromium) to
    // take in what it did, in ms: it reads an announcement 100 ms after it
    // comes, and names a new focus only if the old one is still in its view
    // (measured for each step; see the states below).
    const screenReaderLag = {
        announcement: 500,   // a new narrative read out before the focus moves
        leaving: 250,   // a pressed button, hidden, kept after the focus left it
        box: 1000,   // a box opened before the page behind goes inert, or closed before it goes
    };

    // The whole new narrative, as one text for the screen reader to speak
    // in one piece: the panel itself is no live region, for a screen reader
    // would read each of its paragraphs on its own, in no fixed order.
    function announce(text) {
        announcer.textContent = text;
    }

    // The page's one timer, and the time its keys are judged at (when they
    // are handled, as in the desktop window), on a clock that a test may set
    // before the page loads (window.quellmarkTestClock).
    const clock = window.quellmarkTestClock || {
        now: () => performance.now(),
        after: (ms, then) => setTimeout(then, ms),
        cancel: (timer) => clearTimeout(timer),
    };

    // What follows a click, one state at a time:
    //   announced   the new narrative is read out; the focus waits, since a
    //               screen reader names a newly focused button at once but
    //               reads an announcement only a moment later;
    //   settling    the focus has moved; the pressed button, if the click
    //               hid it, stays unseen ("leaving") a moment, since a screen
    //               reader names no new focus when the old one has just left
    //               its view;
    //   boxOpening  a box is open beside the page, which is not yet inert:
    //               a screen reader names no focus whose element left the
    //               accessibility tree at the same moment;
    //   boxOpen     the page behind is inert;
    //   boxClosing  the box is closed and the focus back, the box still in
    //               the tree, unseen, for the same reason;
    //   idle.
    // Each wait but the open box's ends in its time, or at once when the
    // player presses a key or touches the screen (hurry): a Tab or Enter
    // then acts from where the desktop window would be.
    const followUp = (function () {
        let state = 'idle', target = null, opener = null, timer = 0;
        let lingering = [];   // pressed buttons kept unseen while settling
        function enter(next, ms) {
            clock.cancel(timer);
            state = next;
            timer = ms === undefined ? 0 : clock.after(ms, step);
        }
        // One state on, as its time runs out.
        function step() {
            switch (state) {
            case 'announced':
                lingering = [...choices.querySelectorAll('.leaving')];
                target?.focus();
                target = null;
                enter('settling', screenReaderLag.leaving);
                break;
            case 'settling':
                for (const leaving of lingering) {
                    leaving.classList.remove('leaving');
                    leaving.hidden = true;
                }
                lingering = [];
                enter('idle');
                break;
            case 'boxOpening':
                setPageInert(true);
                enter('boxOpen');
                break;
            case 'boxClosing':
                box.classList.remove('closing');
                enter('idle');
                break;
            }
        }
        // Every wait that a player's key or touch ends, ended now.
        function hurry() {
            while (state === 'announced' || state === 'settling' || state === 'boxClosing')
                step();
        }
        return {
            get state() {
                return state;
            },
            hurry,
            // A new narrative was announced; the focus goes to `button`
            // (none: it stays) once it has been taken in.
            announced(button) {
                hurry();
                target = button;
                enter('announced', screenReaderLag.announcement);
            },
            // The player or the screen reader put the focus somewhere while
            // it waited: there it stays.
            focusMovedTo(element) {
                if (state === 'announced' && element !== target) {
                    lingering = [...choices.querySelectorAll('.leaving')];
                    target = null;
                    enter('settling');
                    step();
                }
            },
            // A box opens, every wait over first; what has the focus then
            // gets it back when the box closes, as in the desktop window, or
            // else the pressed button (`pressed`): a browser need not focus
            // a clicked button (Safari does not).
            openBox(pressed) {
                hurry();
                const active = document.activeElement;
                opener = active && active !== document.body && !active.hidden ? active : pressed;
                box.classList.remove('closing');
                box.show();
                boxOk.focus();
                enter('boxOpening', screenReaderLag.box);
            },
            closeBox() {
                if (state !== 'boxOpening' && state !== 'boxOpen')
                    return;
                setPageInert(false);
                box.classList.add('closing');
                box.close();
                opener?.focus();
                opener = null;
                enter('boxClosing', screenReaderLag.box);
            },
        };
    })();
    for (const type of ['keydown', 'pointerdown'])
        document.addEventListener(type, followUp.hurry, true);
    document.addEventListener('focusin', (event) => followUp.focusMovedTo(event.target), true);

    function press(index, event) {
        if (!running)
            return;   // it waits (above)
        // Nothing behind an open box is pressed: the page goes inert only a
        // moment after the box opens.
        if (box.open)
            return;
        // The program judges the second click of a double click: another
        // button may stand under the pointer by then.
        pressed = buttons[index];
        Module._quellmark_press(index, event.detail);
        pressed = null;
    }

    // One of the roster's buttons, taken over from the page or made.
    function build(index, name, caption, accessibleName, toolTip, rect, visible, notes, fontSize) {
        let button = document.getElementById(name);
        if (!button) {
            button = document.createElement('button');
            button.type = 'button';
            button.id = name;
            button.className = 'control';
        }
        setCaption(button, caption, accessibleName, fontSize);
        if (toolTip)
            button.title = toolTip;
        button.classList.toggle('notes', notes);   // the phone puts it on a row of its own
        button.hidden = !visible;
        place(button, rect);
        button.addEventListener('click', (event) => press(index, event));
        if (!button.isConnected)
            choices.appendChild(button);   // declaration order is Tab order
        buttons[index] = button;
    }

    // The program describes the next button (addButton below).
    function buildNext() {
        Module._quellmark_describe_button(described++);
    }

    function buildSome() {
        const deadline = performance.now() + kBuildSliceMs;
        while (described < rosterSize && performance.now() < deadline)
            buildNext();
        if (described < rosterSize) {
            setTimeout(buildSome);
            return;
        }
        running = true;
        waitingPress?.click();
    }

    // The roster's button number `index`, built now if it was still waiting.
    function buttonAt(index) {
        while (!buttons[index] && described < rosterSize)
            buildNext();
        return buttons[index];
    }

    // A held-down Enter or Space repeats, marked as such or not (a screen
    // reader may send a held key's repeats as fresh presses): only a press
    // the program's judge takes for the player's counts, on a button or in
    // the box.
    const judgedKeys = { 'Enter': 13, ' ': 32 };
    for (const type of ['keydown', 'keyup']) {
        document.addEventListener(type, (event) => {
            const key = judgedKeys[event.key];
            if (running && key && !Module._quellmark_key(key, type === 'keydown', clock.now(), event.repeat))
                event.preventDefault();
        }, true);
    }

    // The box is modal: Tab stays on OK, Enter, Escape or OK close it, the
    // page behind takes no click and goes inert (see followUp), and a
    // screen reader is told from the first that nothing outside it counts.
    function setPageInert(inert) {
        for (const element of form.children) {
            if (element !== box)
                element.inert = inert;
        }
    }
    function closeBox() {
        followUp.closeBox();
    }
    // The button pressed, while its click runs (see followUp.openBox).
    let pressed = null;
    // Whatever moves the focus out of an open box (a screen reader setting
    // its reading place where it was before) gives it back to OK.
    form.addEventListener('focusin', (event) => {
        if (box.open && !box.contains(event.target))
            boxOk.focus();
    });
    box.addEventListener('keydown', (event) => {
        if (event.key === 'Tab') {
            event.preventDefault();
            boxOk.focus();
        } else if ((event.key === 'Enter' || event.key === 'Escape') && !event.repeat && !event.defaultPrevented) {
            event.preventDefault();
            closeBox();
        }
    });
    // The second click of a double click whose first opened the box does
    // not close it.
    boxOk.addEventListener('click', (event) => {
        if (Module._quellmark_press_ok(event.detail))
            closeBox();
    });

    // Start-up's follow-up waits for the page to have loaded, a task later:
    // a screen reader takes in nothing while it is still reading the page in.
    // The top choice it focuses shows its ring until the focus leaves it, in
    // every browser: one that takes a script's focus for a click's (Safari)
    // shows none until the first key.
    let started = false, greeting = { text: '', focus: -1 };
    function greet() {
        started = true;
        const moved = document.activeElement && document.activeElement !== document.body;
        announce(greeting.text);
        const top = !moved && greeting.focus >= 0 ? buttonAt(greeting.focus) : null;
        if (top) {
            top.classList.add('start-focus');
            top.addEventListener('blur', () => top.classList.remove('start-focus'), { once: true });
        }
        followUp.announced(top);
    }

    return {
        setRosterSize(size) {
            rosterSize = size;
        },
        addButton(index, name, caption, accessibleName, toolTip, rect, visible, notes, fontSize) {
            build(index, name, caption, accessibleName, toolTip, rect, visible, notes, fontSize);
        },
        fontSize: kFontSize,
        captionRoom(width) {
            return width - kPadding;
        },
        textWidth(text, size) {
            measure.font = `${size}px 'DejaVu Sans Mono'`;
            return measure.measureText(text).width;
        },
        addParagraph(text) {
            paragraphs.push(text);
        },
        // The narrative written, shown from its top. While the program
        // writes the opening, the paragraphs the page already holds are kept
        // where the text is the same (no flash, and a player who has
        // scrolled stays where he is).
        showNarrative() {
            const written = paragraphs;
            paragraphs = [];
            const held = running ? [] : [...memo.children];
            const kept = held.findIndex((p, i) => p.textContent !== written[i]);
            const same = kept < 0 ? held.length : kept;
            held.slice(same).forEach((stale) => stale.remove());
            if (running)
                memo.textContent = '';
            for (const text of written.slice(same)) {
                const paragraph = document.createElement('p');
                writeText(paragraph, text);
                memo.appendChild(paragraph);
            }
            if (running)
                memo.scrollTop = 0;
        },
        get running() {
            return running;
        },
        // Start-up's follow-up has begun (the opening read out).
        get started() {
            return started;
        },
        // The follow-up of the last click: 'idle' once it is over.
        get followUp() {
            return followUp.state;
        },
        get focusPending() {
            return followUp.state === 'announced';
        },
        setButtonCaption(index, caption, accessibleName, fontSize) {
            setCaption(buttonAt(index), caption, accessibleName, fontSize);
        },
        setButtonVisible(index, visible) {
            const button = buttonAt(index);
            // The button that has the focus stays, unseen, until the focus
            // has moved on (followUp): the browser would take
            // the focus from a hidden one.
            const leaving = !visible && button === document.activeElement;
            button.classList.toggle('leaving', leaving);
            button.hidden = !visible && !leaving;
        },
        // A new narrative read out; before start-up's follow-up, kept for it.
        announce(text) {
            if (started)
                announce(text);
            else
                greeting.text = text;
        },
        // The keyboard goes on from button number `index`, a little after
        // the announcement (focusAfterAnnouncement).
        moveFocus(index) {
            if (started)
                followUp.announced(buttonAt(index));
            else
                greeting.focus = index;
        },
        // The program has written the opening: the buttons are built (a tap
        // made meanwhile is pressed once they are), and once the page has
        // loaded the opening is read out and the keyboard starts on its top
        // choice unless the player has already moved it (the opening's
        // buttons are in the page from the first).
        start() {
            setTimeout(buildSome);
            if (document.readyState === 'complete')
                setTimeout(greet);
            else
                window.addEventListener('load', () => setTimeout(greet), { once: true });
        },
        showMessage(text) {
            // What was announced goes: when the box closes and the page
            // behind it comes back, a screen reader would take it as new.
            announce('');
            boxText.textContent = text;
            followUp.openBox(pressed);
            // A note longer than a phone's screen is read from its top. Safari
            // scrolls to a newly focused element in a task of its own: to OK,
            // at the note's end, in the task before this one.
            box.scrollTop = 0;
            setTimeout(() => {
                box.scrollTop = 0;
            });
        },
    };
})();

// The game's window in the page. The program (web/main.cpp, compiled to
// WebAssembly) builds the buttons here and runs every click; this script
// only shows what the game does, hands the clicks back and does what the
// program says follows them.
'use strict';

// The program (its script and its WebAssembly) comes gzipped, as base64 in
// elements that the browser does not run. Once the opening is painted it is
// unpacked and started in the background, each step a task of its own, so
// that a slow phone shows the story at once and never stops taking input.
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
    let spokenNarrative = [];   // the panel's paragraphs as a screen reader is to hear them
    // DejaVu Sans Mono's advance is 1233/2048 of the font size; the buttons'
    // padding takes 8 design pixels of their width.
    const kAdvance = 1233 / 2048, kFontSize = 14, kPadding = 8;
    // The page comes with the opening written in. Until the program runs,
    // a tap on a choice waits for it; while it writes the opening, the
    // paragraphs already there are kept where the text is the same (no
    // flash, and a player who has scrolled stays where he is). Once it has
    // started, the program describes the roster's buttons a few at a time
    // (the opening's are taken over, the others made), or one at once where
    // it needs it, so that no task keeps a phone from taking input for long.
    const kBuildSliceMs = 2;   // four times that on a slow phone, or more on a busy one: still no long task
    let running = false, waitingPress = null, prewritten = [];
    let rosterSize = 0, described = 0;   // the roster's buttons, and how many are built
    choices.addEventListener('click', (event) => {
        const button = event.target.closest('button.control');
        if (!running && button && !waitingPress)
            waitingPress = button;
    });

    // The story breaks lines in messages and notes with a bare carriage return.
    function lines(text) {
        return text.replace(/\r\n?/g, '\n');
    }

    function place(element, [left, top, width, height]) {
        const style = element.style;
        style.setProperty('--left', left);
        style.setProperty('--top', top);
        style.setProperty('--width', width);
        style.setProperty('--height', height);
    }

    // A caption too long for its button is drawn in a smaller size of the
    // same font rather than cut off (only the long GAME OVER needs it).
    function fitCaption(button) {
        const width = Number(button.style.getPropertyValue('--width')) - kPadding;
        const size = Math.min(kFontSize, width / (kAdvance * button.textContent.length));
        if (size < kFontSize)
            button.style.setProperty('--font-size', size.toFixed(2));
        else
            button.style.removeProperty('--font-size');
    }

    // A caption whose spoken form differs (a footnote mark in it) is named
    // by its spoken form.
    function speakAs(button, caption, spokenCaption) {
        if (spokenCaption !== caption)
            button.setAttribute('aria-label', spokenCaption);
        else if (!button.classList.contains('notes'))
            button.removeAttribute('aria-label');
    }

    // How long the page waits for a screen reader (Orca in chromium) to
    // take in what it did, in ms: it reads an announcement 100 ms after it
    // comes, and names a new focus only if the old one is still in its view
    // (measured for each step; see where each is used).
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
    // The narrative just written, read out, with the focus to `button` after it.
    function readOutNarrative(button) {
        announce(spokenNarrative.join('\n'));
        focusAfterAnnouncement(button);
    }

    // A screen reader (Orca in chromium) names a newly focused button at
    // once but reads an announcement only a moment later, so the new story
    // would come after the choice. The focus moves a little after the
    // announcement instead, or at once when the player presses a key or
    // touches the screen: a Tab or Enter then acts from the new top choice,
    // as in the desktop window. Meanwhile the pressed button, if the click
    // hid it, keeps the focus unseen ("leaving"): a screen reader does not
    // name a new focus when the old one has just left its view. It goes a
    // moment after the focus has moved, once the new focus has been taken in.
    let pendingFocus = null, pendingTimer = 0, lingerTimer = 0;
    function focusAfterAnnouncement(button) {
        clearTimeout(pendingTimer);
        pendingFocus = button;
        pendingTimer = setTimeout(() => {
            moveFocusNow();
            lingerTimer = setTimeout(hideLeaving, screenReaderLag.leaving);
        }, screenReaderLag.announcement);
    }
    function moveFocusNow() {
        const button = pendingFocus;
        settleFocus();
        button?.focus();
    }
    function settleFocus() {
        clearTimeout(pendingTimer);
        pendingFocus = null;
    }
    function hideLeaving() {
        clearTimeout(lingerTimer);
        for (const leaving of choices.querySelectorAll('.leaving')) {
            leaving.classList.remove('leaving');
            leaving.hidden = true;
        }
    }
    for (const type of ['keydown', 'pointerdown']) {
        document.addEventListener(type, () => {
            moveFocusNow();
            hideLeaving();
            removeClosedBox();
        }, true);
    }
    // The player (or the screen reader) put the focus somewhere meanwhile:
    // there it stays.
    document.addEventListener('focusin', (event) => {
        if (pendingFocus && event.target !== pendingFocus) {
            settleFocus();
            hideLeaving();
        }
    }, true);

    function press(index, event) {
        if (!running)
            return;   // it waits (above)
        // Nothing behind an open box is pressed: the page goes inert only a
        // moment after the box opens.
        if (box.open)
            return;
        // The program judges the second click of a double click: another
        // button may stand under the pointer by then.
        Module._quellmark_press(index, event.detail);
    }

    // One of the roster's buttons, taken over from the page or made.
    function build(index, name, caption, spokenCaption, rect, visible) {
        let button = document.getElementById(name);
        if (!button) {
            button = document.createElement('button');
            button.type = 'button';
            button.id = name;
            button.className = 'control';
        }
        button.textContent = caption;
        speakAs(button, caption, spokenCaption);
        button.hidden = !visible;
        place(button, rect);
        fitCaption(button);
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

    // A held-down Enter repeats the key; only the first press counts.
    document.addEventListener('keydown', (event) => {
        if (event.repeat && (event.key === 'Enter' || event.key === ' '))
            event.preventDefault();
    });

    // The box is modal: Tab stays on OK, Enter, Escape or OK close it, and
    // the page behind takes no click and goes inert. A screen reader (Orca
    // in chromium) does not say where the focus went when the element that
    // had it left the accessibility tree at the same moment: so the box
    // opens beside the page still there, and when it closes it stays in
    // the tree, unseen, while the focus goes back; only once the screen
    // reader has taken in the focus does the page go inert or the box away.
    let boxOpener = null, boxSettling = 0;
    function afterScreenReader(then) {
        clearTimeout(boxSettling);
        boxSettling = setTimeout(then, screenReaderLag.box);
    }
    function setPageInert(inert) {
        for (const element of form.children) {
            if (element !== box)
                element.inert = inert;
        }
    }
    function openBox() {
        boxOpener = document.activeElement;
        box.classList.remove('closing');
        box.show();
        boxOk.focus();
        afterScreenReader(() => setPageInert(true));
    }
    function closeBox() {
        if (!box.open)
            return;
        setPageInert(false);
        box.classList.add('closing');
        box.close();
        boxOpener?.focus();
        afterScreenReader(removeClosedBox);
    }
    // The closed box goes for good in time, or at once at the player's next
    // key or touch: unseen, it must not take a Tab.
    function removeClosedBox() {
        if (box.classList.contains('closing')) {
            clearTimeout(boxSettling);
            box.classList.remove('closing');
        }
    }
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
        } else if ((event.key === 'Enter' || event.key === 'Escape') && !event.repeat) {
            event.preventDefault();
            closeBox();
        }
    });
    boxOk.addEventListener('click', closeBox);

    return {
        setRosterSize(size) {
            rosterSize = size;
        },
        addButton(index, name, caption, spokenCaption, rect, visible) {
            build(index, name, caption, spokenCaption, rect, visible);
        },
        makeNotesButton(index, accessibleName, toolTip) {
            const notes = buttonAt(index);
            notes.classList.add('notes');
            notes.setAttribute('aria-label', accessibleName);
            notes.title = toolTip;
        },
        clearNarrative() {
            if (running)
                memo.textContent = '';
            else
                prewritten = [...memo.children];
            spokenNarrative = [];
        },
        appendParagraph(text, spoken) {
            spokenNarrative.push(spoken);
            const kept = prewritten.shift();
            if (kept && kept.textContent === lines(text))
                return;
            for (const stale of [kept, ...prewritten])
                stale?.remove();
            prewritten = [];
            const paragraph = document.createElement('p');
            paragraph.textContent = lines(text);
            memo.appendChild(paragraph);
        },
        get running() {
            return running;
        },
        get focusPending() {
            return pendingFocus !== null;
        },
        setButtonCaption(index, caption, spokenCaption) {
            const button = buttonAt(index);
            button.textContent = caption;
            speakAs(button, caption, spokenCaption);
            fitCaption(button);
        },
        setButtonVisible(index, visible) {
            const button = buttonAt(index);
            // The button that has the focus stays, unseen, until the focus
            // has moved on (focusAfterAnnouncement): the browser would take
            // the focus from a hidden one.
            const leaving = !visible && button === document.activeElement;
            button.classList.toggle('leaving', leaving);
            button.hidden = !visible && !leaving;
        },
        // After a click: a new narrative is shown from its top and read out,
        // and the keyboard goes on from button number `focus` (-1: it stays).
        followClick(newNarrative, focus) {
            if (newNarrative) {
                memo.scrollTop = 0;
                readOutNarrative(focus >= 0 ? buttonAt(focus) : null);
            } else {
                // A box opened: nothing waits to take the focus from it.
                settleFocus();
                hideLeaving();
                if (focus >= 0)
                    buttonAt(focus).focus();
            }
        },
        // The program has written the opening: what the page held and the
        // program did not write goes, and the buttons are built (a tap made
        // meanwhile is pressed once they are). The opening is read out, and
        // the keyboard starts on button number `focus` unless the player has
        // already moved it (the opening's buttons are in the page from the
        // first); the panel stays where the player has scrolled it. Both
        // wait for the page to have loaded, a task later: a screen reader
        // takes in neither while it is still reading the page in.
        start(focus) {
            prewritten.forEach((stale) => stale.remove());
            prewritten = [];
            setTimeout(buildSome);
            const greet = () => setTimeout(() => {
                const moved = document.activeElement && document.activeElement !== document.body;
                readOutNarrative(!moved && focus >= 0 ? buttonAt(focus) : null);
            });
            if (document.readyState === 'complete')
                greet();
            else
                window.addEventListener('load', greet, { once: true });
        },
        showMessage(text) {
            // What was announced goes: when the box closes and the page
            // behind it comes back, a screen reader would take it as new.
            announce('');
            boxText.textContent = lines(text);
            openBox();
            box.scrollTop = 0;   // a note longer than a phone's screen is read from its top
        },
    };
})();

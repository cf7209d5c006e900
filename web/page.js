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
    postRun: [() => quellmarkPage.started()],
};

// Unpacked 16 KB at a time, each in a task of its own: the whole
// WebAssembly at once would hold a slow phone up for a while.
function unpacked(id) {
    const base64 = document.getElementById(id).textContent;
    const packed = Uint8Array.fromBase64
        ? Uint8Array.fromBase64(base64)
        : Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const unpacking = new DecompressionStream('gzip');
    const writer = unpacking.writable.getWriter();
    (async () => {
        for (let at = 0; at < packed.length; at += 16384) {
            await writer.write(packed.subarray(at, at + 16384));
            await nextTask();
        }
        await writer.close();
    })();
    return new Response(unpacking.readable);
}

// Painted means with the font in: the story's text is invisible until then.
document.fonts.ready
    .then(() => new Promise((resolve) => {
        if (document.hidden)
            setTimeout(resolve);
        else
            requestAnimationFrame(() => setTimeout(resolve));
    }))
    .then(() => unpacked('program-wasm').arrayBuffer())
    .then((wasm) => {
        programWasm = wasm;
        return nextTask();
    })
    .then(() => unpacked('program-js').text())
    .then((script) => nextTask().then(() => script))
    .then((script) => {
        // The security policy allows this script by its hash, as the page's own.
        const program = document.createElement('script');
        program.textContent = script;
        document.body.append(program);
    });

var quellmarkPage = (function () {
    const form = document.querySelector('main.form');
    const choices = document.getElementById('choices');
    const memo = form.querySelector('.narrative');
    const box = document.getElementById('message');
    const boxText = document.getElementById('message-text');
    const boxOk = document.getElementById('message-ok');
    const buttons = [];   // in the roster's order
    // DejaVu Sans Mono's advance is 1233/2048 of the font size; the buttons'
    // padding takes 8 design pixels of their width.
    const kAdvance = 1233 / 2048, kFontSize = 14, kPadding = 8;
    let lastPointerClick = null;
    // The page comes with the opening written in. Until the program runs,
    // a tap on a choice waits for it; while it writes the opening, the
    // paragraphs already there are kept where the text is the same (no
    // flash, and a player who has scrolled stays where he is). The opening's
    // buttons are taken over at once, the program's others built a few at a
    // time once it has started, so that no task keeps a phone from taking
    // input for long.
    const kBuildSliceMs = 4;   // four times that on a slow phone: still no long task
    let running = false, waitingPress = null, prewritten = [];
    const unbuilt = [];   // build's arguments, in declaration order
    form.addEventListener('click', (event) => {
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

    function press(button, index, event) {
        if (!running)
            return;   // it waits (above)
        // The second click of a double click belongs to the button that took
        // the first: when that one changed the screen, another button may
        // now stand under the pointer, and it must not be pressed by accident.
        if (event.detail > 1 && lastPointerClick !== button)
            return;
        lastPointerClick = event.detail > 0 ? button : null;
        Module._quellmark_press(index);
    }

    // One of the roster's buttons, taken over from the page or made.
    function build(index, name, caption, rect, visible) {
        let button = document.getElementById(name);
        if (!button) {
            button = document.createElement('button');
            button.type = 'button';
            button.id = name;
            button.className = 'control';
        }
        button.textContent = caption;
        button.hidden = !visible;
        place(button, rect);
        fitCaption(button);
        button.addEventListener('click', (event) => press(button, index, event));
        if (!button.isConnected)
            choices.appendChild(button);   // declaration order is Tab order
        buttons[index] = button;
    }

    function buildSome() {
        const deadline = performance.now() + kBuildSliceMs;
        while (unbuilt.length && performance.now() < deadline)
            build(...unbuilt.shift());
        if (unbuilt.length) {
            setTimeout(buildSome);
            return;
        }
        running = true;
        waitingPress?.click();
    }

    // The roster's button number `index`, built now if it was still waiting.
    function buttonAt(index) {
        while (!buttons[index] && unbuilt.length)
            build(...unbuilt.shift());
        return buttons[index];
    }

    // A held-down Enter repeats the key; only the first press counts.
    form.addEventListener('keydown', (event) => {
        if (event.repeat && (event.key === 'Enter' || event.key === ' '))
            event.preventDefault();
    });

    // The box is modal: the page behind it is inert, Tab stays on OK, and
    // Enter or Escape (the dialog's own cancel) close it.
    box.addEventListener('keydown', (event) => {
        if (event.key === 'Tab') {
            event.preventDefault();
            boxOk.focus();
        } else if (event.key === 'Enter' && !event.repeat) {
            event.preventDefault();
            box.close();
        }
    });
    boxOk.addEventListener('click', () => box.close());

    return {
        addButton(name, caption, rect, visible) {
            const button = [buttons.length + unbuilt.length, name, caption, rect, visible];
            if (document.getElementById(name))
                build(...button);
            else
                unbuilt.push(button);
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
        },
        appendParagraph(text) {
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
        // The program has started: what the page held and the program did not
        // write goes; once every button is built, a tap made meanwhile is
        // pressed.
        started() {
            prewritten.forEach((stale) => stale.remove());
            prewritten = [];
            setTimeout(buildSome);
        },
        get running() {
            return running;
        },
        setButtonCaption(index, caption) {
            const button = buttonAt(index);
            button.textContent = caption;
            fitCaption(button);
        },
        setButtonVisible(index, visible) {
            buttonAt(index).hidden = !visible;
        },
        // After a click: a new narrative is shown from its top, and the
        // keyboard goes on from button number `focus` (-1: it stays).
        followClick(newNarrative, focus) {
            if (newNarrative)
                memo.scrollTop = 0;
            if (focus >= 0)
                buttonAt(focus).focus();
        },
        showMessage(text) {
            boxText.textContent = lines(text);
            box.showModal();
            boxOk.focus();
            box.scrollTop = 0;   // a note longer than a phone's screen is read from its top
        },
    };
})();


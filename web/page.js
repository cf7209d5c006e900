// The game's window in the page. The program (web/main.cpp, compiled to
// WebAssembly) names the window, builds the buttons here and runs every
// click; this script only shows what the game does, hands the clicks back
// and does what the program says follows them.
'use strict';

// The program's WebAssembly, inlined as base64 in an element of its own.
var Module = {
    wasmBinary: (function (base64) {
        if (Uint8Array.fromBase64)
            return Uint8Array.fromBase64(base64);
        return Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    })(document.getElementById('program-wasm').textContent),
};

var quellmarkPage = (function () {
    const form = document.querySelector('main.form');
    const memo = form.querySelector('.narrative');
    const box = document.getElementById('message');
    const boxTitle = document.getElementById('message-title');
    const boxText = document.getElementById('message-text');
    const boxOk = document.getElementById('message-ok');
    const announcer = document.getElementById('announcer');
    const buttons = [];   // in the roster's order
    let spokenNarrative = [];   // the panel's paragraphs as a screen reader is to hear them
    // DejaVu Sans Mono's advance is 1233/2048 of the font size; the buttons'
    // padding takes 8 design pixels of their width.
    const kAdvance = 1233 / 2048, kFontSize = 14, kPadding = 8;
    let lastPointerClick = null;
    // Tab pressed before the program has built the window: kept, and played
    // once the window is there, so that no key of the player's is lost.
    let pendingTabs = [];
    function keepEarlyTab(event) {
        if (event.key === 'Tab') {
            event.preventDefault();
            pendingTabs.push(event.shiftKey ? -1 : 1);
        }
    }
    document.addEventListener('keydown', keepEarlyTab, true);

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

    // The whole new narrative, as one text for the screen reader to speak
    // in one piece: the panel itself is no live region, for a screen reader
    // would read each of its paragraphs on its own, in no fixed order.
    function announce(text) {
        announcer.textContent = text;
    }

    function press(button, index, event) {
        // The second click of a double click belongs to the button that took
        // the first: when that one changed the screen, another button may
        // now stand under the pointer, and it must not be pressed by accident.
        if (event.detail > 1 && lastPointerClick !== button)
            return;
        // Nothing behind an open box is pressed: the page goes inert only a
        // moment after the box opens.
        if (box.open)
            return;
        lastPointerClick = event.detail > 0 ? button : null;
        Module._quellmark_press(index);
    }

    // A held-down Enter repeats the key; only the first press counts.
    form.addEventListener('keydown', (event) => {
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
    const kScreenReaderLag = 1000;   // ms
    let boxOpener = null, boxSettling = 0;
    function afterScreenReader(then) {
        clearTimeout(boxSettling);
        boxSettling = setTimeout(then, kScreenReaderLag);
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
        afterScreenReader(() => box.classList.remove('closing'));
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
        nameWindow(title, caption, formName, panelName, panelAccessibleName) {
            document.title = caption;
            form.id = formName;
            form.querySelector('h1').textContent = caption;
            memo.id = panelName;
            memo.setAttribute('aria-label', panelAccessibleName);
            boxTitle.textContent = title;
        },
        addButton(name, caption, spokenCaption, rect, visible) {
            const button = document.createElement('button');
            const index = buttons.length;
            button.type = 'button';
            button.id = name;
            button.className = 'control';
            button.textContent = caption;
            speakAs(button, caption, spokenCaption);
            button.hidden = !visible;
            place(button, rect);
            fitCaption(button);
            button.addEventListener('click', (event) => press(button, index, event));
            form.insertBefore(button, memo);   // declaration order is Tab order
            buttons.push(button);
        },
        makeNotesButton(index, accessibleName, toolTip) {
            const notes = buttons[index];
            notes.classList.add('notes');
            notes.setAttribute('aria-label', accessibleName);
            notes.title = toolTip;
        },
        clearNarrative() {
            memo.textContent = '';
            spokenNarrative = [];
        },
        appendParagraph(text, spoken) {
            const paragraph = document.createElement('p');
            paragraph.textContent = lines(text);
            memo.appendChild(paragraph);
            spokenNarrative.push(spoken);
        },
        setButtonCaption(index, caption, spokenCaption) {
            const button = buttons[index];
            button.textContent = caption;
            speakAs(button, caption, spokenCaption);
            fitCaption(button);
        },
        setButtonVisible(index, visible) {
            buttons[index].hidden = !visible;
        },
        // After a click: a new narrative is shown from its top, and the
        // keyboard goes on from button number `focus` (-1: it stays).
        followClick(newNarrative, focus) {
            if (newNarrative) {
                memo.scrollTop = 0;
                announce(spokenNarrative.join('\n'));
            }
            if (focus >= 0)
                buttons[focus].focus();
        },
        // The window is built and shows the opening: it is read out, and the
        // keyboard starts on button number `focus`, moved on by any Tab
        // pressed while the page was loading.
        // Both wait for the page to have loaded: a screen reader takes in
        // neither while it is still reading the page in.
        start(focus) {
            if (document.readyState !== 'complete') {
                window.addEventListener('load', () => this.start(focus), {once: true});
                return;
            }
            document.removeEventListener('keydown', keepEarlyTab, true);
            const tabs = pendingTabs;
            pendingTabs = null;
            this.followClick(true, focus);
            const reachable = buttons.filter((button) => !button.hidden);
            let at = reachable.indexOf(buttons[focus]);
            for (const step of tabs)
                at = Math.min(Math.max(at + step, 0), reachable.length - 1);
            if (at >= 0)
                reachable[at].focus();
        },
        showMessage(text) {
            // What was announced goes: when the box closes and the page
            // behind it comes back, a screen reader would take it as new.
            announce('');
            boxText.textContent = lines(text);
            openBox();
        },
    };
})();

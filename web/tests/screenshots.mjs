// The pictures of the web edition in docs/web.md (the README shows the phone's
// too): the opening at a desktop's width and on a phone held upright
// (390 x 844 CSS pixels, a touch screen).
import { launch, openGame, phoneUpright } from './browser.mjs';

const out = process.env.QUELLMARK_SCREENSHOTS;
const browser = await launch();
try {
    const desktop = await openGame(browser, { width: 660, height: 500 });
    await desktop.page.screenshot({ path: `${out}/screenshot-web.png` });
    const phone = await openGame(browser, { ...phoneUpright, deviceScaleFactor: 2 });
    await phone.page.screenshot({ path: `${out}/screenshot-web-phone.png` });
    for (const { problems } of [desktop, phone]) {
        if (problems.length)
            throw new Error(problems.join('\n'));
    }
} finally {
    await browser.close();
}

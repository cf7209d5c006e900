// The README's pictures of the web edition: the opening at a desktop's
// width and at a phone's (390 CSS pixels, as a phone held upright).
import { launch, openGame } from './browser.mjs';

const out = process.env.QUELLMARK_SCREENSHOTS;
const browser = await launch();
try {
    const desktop = await openGame(browser, { width: 660, height: 500 });
    await desktop.page.screenshot({ path: `${out}/screenshot-web.png` });
    const phone = await openGame(browser,
        { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await phone.page.screenshot({ path: `${out}/screenshot-web-phone.png`,
                                  clip: { x: 0, y: 0, width: 390, height: 320 } });
    for (const { problems } of [desktop, phone]) {
        if (problems.length)
            throw new Error(problems.join('\n'));
    }
} finally {
    await browser.close();
}

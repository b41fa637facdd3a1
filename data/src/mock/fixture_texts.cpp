// The free texts of the demo data set.
#include "mock/fixture_texts.h"

namespace fixture_text {

// Supplies the wording of the demo data set as plain functions without inputs or changing state,
// apart from the few that fill a name into a template. Short texts come back by value. Lists and
// records are function-local statics, built at the first call and then shared by const reference.
// Position carries meaning: callers find a person, note or chat line by index, so inserting or
// reordering entries changes who says what. Several texts repeat a name or subject held in another
// function, and nothing checks that they agree, so edit such pairs together.
QString operatorName()
{
    // QStringLiteral lays the characters out at compile time, so returning by value copies no text
    // and allocates nothing. That is why single strings need no static, while the lists below have
    // one.
    return QStringLiteral("Quorvane");
}
QString operatorMailDomain()
{
    return QStringLiteral("quorvane.org");
}
QString homeProvince()
{
    return QStringLiteral("KwaZulu-Natal");
}
// Host name alone, without scheme, slash or path. A caller has to add those around it to form a
// profile link.
QString linkedinHost()
{
    return QStringLiteral("www.linkedin.com");
}

// The mail domain functions return only the part after the at sign, without the sign itself.
// demoMentorEmail() and demoMenteeEmail() differ: they return complete addresses and must not be
// joined to a domain.
QString mentorMailDomain()
{
    return QStringLiteral("mentors.tandrel.app");
}
// Not to be confused with the Institution field of the same name, which holds one university's own
// domain. This function gives the shared fallback and takes no account of any institution.
QString studentMailDomain()
{
    return QStringLiteral("students.tandrel.app");
}
QString publicMailDomain()
{
    return QStringLiteral("gmail.com");
}

QString adminName()
{
    return QStringLiteral("Nomvula Dlamini");
}

// The index is the mentor's identity here, so append rather than insert. Index 0 is bound most
// tightly: demoMentorEmail() spells out that mentor's name and employer, and demoMentorComments()
// uses the first name and the pronoun "He". Index 1 has a biography that fits the analyst career
// question in tomorrowChat().
const QList<MentorText> &mentors()
{
    // Built once, on the first call, and C++ makes that initialisation safe when threads race for
    // it. The returned reference stays valid until static objects are destroyed at exit, so
    // callers can hold it during a build without copying the list.
    static const QList<MentorText> list {
        { QStringLiteral("Sipho Ndlovu"), QStringLiteral("Ukhozi Software"),
            QStringLiteral(
                "I build logistics and payment platforms in Go and Kotlin. I help students "
                "with code reviews, system design basics and landing a first developer "
                "role.") },
        { QStringLiteral("Ayesha Patel"), QStringLiteral("Indlovu Analytics"),
            QStringLiteral(
                "I lead a team forecasting retail demand across Southern Africa. Happy to "
                "help with statistics, Python and moving from analyst to data scientist.") },
        { QStringLiteral("Johan van der Merwe"), QStringLiteral("Shieldpoint Security"),
            QStringLiteral("I investigate incidents for banks and insurers. I help students get "
                           "started with blue-team skills and security certifications.") },
        { QStringLiteral("Lerato Mokoena"), QStringLiteral("Kapa Digital"),
            QStringLiteral("I run product for a travel booking platform. I can help you frame "
                           "problems, talk to users and decide what to build first.") },
        { QStringLiteral("Kagiso Molefe"), QStringLiteral("Ukhozi Software"),
            QStringLiteral(
                "I design mobile banking journeys for first-time smartphone users. Bring "
                "your portfolio and I will help you tell the story behind it.") },
        { QStringLiteral("Priya Naidoo"), QStringLiteral("Tidewater Cloud"),
            QStringLiteral(
                "I keep container platforms running for fintech clients. I help with "
                "Linux, cloud certifications and getting comfortable with on-call work.") },
        { QStringLiteral("Tshepo Mabena"), QStringLiteral("Indlovu Analytics"),
            QStringLiteral("I put machine learning models into production, mostly for fraud "
                           "detection. Ask me about MLOps, PyTorch and reading papers.") },
        { QStringLiteral("Zanele Khumalo"), QStringLiteral("Siyakha Ventures"),
            QStringLiteral(
                "I founded an agritech start-up that connects small farmers to buyers. I "
                "mentor student founders on validating ideas and early funding.") },
        { QStringLiteral("Pieter Botha"), QStringLiteral("Kapa Digital"),
            QStringLiteral("I manage three engineering teams building a booking platform. I help "
                           "with career planning, interviews and working well in a team.") },
        { QStringLiteral("Nandi Zulu"), QStringLiteral("Mzansi Mobile"),
            QStringLiteral("I lead the mobile team behind an app used by two million commuters. I "
                           "can help with Flutter, Android and publishing your first app.") },
        { QStringLiteral("Bongani Mthembu"), QStringLiteral("Baobab Commerce"),
            QStringLiteral("I grow partnerships for an online marketplace. I help students pitch "
                           "ideas, price services and speak confidently to clients.") },
        { QStringLiteral("Fatima Essop"), QStringLiteral("Ukhozi Software"),
            QStringLiteral("I build web apps end to end with TypeScript and PostgreSQL. Happy to "
                           "review projects and help you structure your first real codebase.") },
        { QStringLiteral("Lwazi Ntuli"), QStringLiteral("Umlilo Data"),
            QStringLiteral("I build data pipelines for energy and mining clients. I help with SQL, "
                           "data modelling and choosing between analytics and engineering work.") },
        { QStringLiteral("Megan Pillay"), QStringLiteral("Shieldpoint Security"),
            QStringLiteral("I secure payment systems and lead penetration tests. I mentor students "
                           "preparing for security roles and capture-the-flag competitions.") },
        { QStringLiteral("Refilwe Sithole"), QStringLiteral("Mzansi Mobile"),
            QStringLiteral(
                "I run user research for transport and payment apps. I help with "
                "interviews, usability tests and turning findings into design decisions.") },
        { QStringLiteral("Ruan Steyn"), QStringLiteral("Tidewater Cloud"),
            QStringLiteral(
                "I look after uptime and monitoring for busy online stores. Ask me about "
                "observability, incident reviews and automating the boring parts.") },
        { QStringLiteral("Keabetswe Modise"), QStringLiteral("Indlovu Analytics"),
            QStringLiteral("I manage AI products that help clinics plan stock. I help students "
                           "understand product thinking for machine learning features.") },
        { QStringLiteral("Andile Cele"), QStringLiteral("Amandla Fintech"),
            QStringLiteral(
                "I am the CTO of a lending platform for small businesses. I help with "
                "architecture, hiring and the step from engineer to technical leader.") },
        { QStringLiteral("Chloe Govender"), QStringLiteral("Harbourline Digital"),
            QStringLiteral("I build accessible web interfaces with React. I help students with "
                           "HTML, CSS, accessibility and preparing a frontend portfolio.") },
        { QStringLiteral("Mandla Shabalala"), QStringLiteral("Amandla Fintech"),
            QStringLiteral(
                "I build payment integrations with banks and mobile wallets. I help with "
                "APIs, testing money flows and getting into fintech.") },
        { QStringLiteral("Thandeka Mkhize"), QStringLiteral("Harbourline Digital"),
            QStringLiteral("I lead analytics for retail and tourism clients. I help with "
                           "dashboards, storytelling with data and business cases.") },
        { QStringLiteral("Yusuf Moosa"), QStringLiteral("Mzansi Mobile"),
            QStringLiteral("I write Android apps in Kotlin for low-data users. Happy to help with "
                           "Jetpack Compose, offline-first design and code reviews.") },
        { QStringLiteral("Nokuthula Masondo"), QStringLiteral("Lowveld Innovation Hub"),
            QStringLiteral("I run incubation programmes for early-stage founders. I help students "
                           "shape business models, find pilots and apply for grants.") },
        { QStringLiteral("Sibusiso Gumede"), QStringLiteral("Shieldpoint Security"),
            QStringLiteral("I build secure delivery pipelines and cloud guardrails. I help with "
                           "DevOps tooling, secure coding and threat modelling basics.") },
    };
    return list;
}

// A separate literal, not computed from mentors(). If the name or company at index 0 changes, this
// address keeps the old one until it is edited too.
QString demoMentorEmail()
{
    return QStringLiteral("sipho.ndlovu@ukhozisoftware.co.za");
}

// Uses the same record type as mentors() but is a list of its own, so a loop over mentors() never
// meets an applicant, and index 0 here has nothing to do with the demo mentor.
const QList<MentorText> &applicants()
{
    static const QList<MentorText> list {
        { QStringLiteral("Kabelo Dube"), QStringLiteral("Stratus Consulting"),
            QStringLiteral("I design cloud migrations for government and healthcare clients.") },
        { QStringLiteral("Aisha Khan"), QStringLiteral("Qualiflow"),
            QStringLiteral("I automate testing for banking apps and want to help students write "
                           "better tests.") },
        { QStringLiteral("Musa Zungu"), QStringLiteral("Brightside Retail"),
            QStringLiteral("I run growth campaigns for an online retailer and coach young "
                           "founders on marketing.") },
    };
    return list;
}

// A single record rather than a list, with the rejection reason in place of a company. The reason
// says the details given did not confirm industry experience, which fits a biography that names no
// employer; keep the two consistent when editing either.
const RejectedText &rejectedApplicant()
{
    static const RejectedText text {
        QStringLiteral("Dean Jacobs"),
        QStringLiteral("I build websites for small businesses in Cape Town."),
        QStringLiteral("We could not confirm your industry experience from the details you gave. "
                       "Please reapply with a link to your LinkedIn profile or the contact "
                       "details of a professional reference."),
    };
    return text;
}

// Institution numbers start at 1 and indexes at 0, so institution 3 is at index 2. Reordering the
// entries would move students to another university and mail domain. The domain at index 0 is also
// written out in demoMenteeEmail(), and the name at index 0 opens the organisation's name.
const QList<Institution> &institutions()
{
    static const QList<Institution> list {
        { QStringLiteral("University of Velmar"), QStringLiteral("students.velmar.ac.za") },
        { QStringLiteral("Velmar University of Technology"), QStringLiteral("live.vmut.ac.za") },
        { QStringLiteral("Thukela University"), QStringLiteral("stu.thukela.ac.za") },
        { QStringLiteral("Umgeni Coastal University"), QStringLiteral("mail.ucu.ac.za") },
    };
    return list;
}

// sessionLogSummaries() uses this first name in its first two entries as fixed text, so a new name
// here has to be carried over there and into demoMenteeEmail().
QString demoMenteeName()
{
    return QStringLiteral("Naledi Mahlangu");
}

// The prediction project described here runs through other texts: the notes for ids 0x3 and 0x6
// speak of a model, and two session log summaries mention the prediction model or project. A
// different project here would leave those out of step.
QString demoMenteeBio()
{
    return QStringLiteral("Third-year computer science student. I'm building a portfolio project "
                          "that predicts matric pass rates from open school data.");
}

// Repeats the student mail domain of institutions() index 0 as a literal. Changing that domain, or
// the demo mentee's name, does not change this address.
QString demoMenteeEmail()
{
    return QStringLiteral("naledi.mahlangu@students.velmar.ac.za");
}

// Position p is at index p - 1, so position 3 is at index 2. That mentee's first name also appears
// in the last entry of sessionLogSummaries(), so swapping index 2 with another name would make the
// log speak of someone else. The demo mentee is not in this list and has functions of her own.
const QStringList &menteeNames()
{
    static const QStringList list {
        QStringLiteral("Lindiwe Mthethwa"),
        QStringLiteral("Themba Ngcobo"),
        QStringLiteral("Ashwin Reddy"),
        QStringLiteral("Nosipho Buthelezi"),
        QStringLiteral("Kyle Pretorius"),
        QStringLiteral("Zodwa Majola"),
        QStringLiteral("Mpho Radebe"),
        QStringLiteral("Anele Hadebe"),
        QStringLiteral("Sanele Mchunu"),
        QStringLiteral("Kavitha Moodley"),
        QStringLiteral("Luyanda Shezi"),
        QStringLiteral("Jade Fourie"),
        QStringLiteral("Ntokozo Zwane"),
        QStringLiteral("Amahle Ngubane"),
        QStringLiteral("Samkelo Dlamini"),
        QStringLiteral("Rethabile Mofokeng"),
        QStringLiteral("Imraan Cassim"),
        QStringLiteral("Asanda Nene"),
        QStringLiteral("Wandile Sibiya"),
        QStringLiteral("Palesa Nhlapo"),
        QStringLiteral("Tyler Jansen"),
        QStringLiteral("Nomfundo Biyela"),
        QStringLiteral("Ayanda Mkhwanazi"),
        QStringLiteral("Kuhle Madlala"),
    };
    return list;
}

// Kept apart from menteeNames() so that code walking that list by position, for instance to hand
// out institutions, does not reach these two.
const QStringList &unplacedMenteeNames()
{
    static const QStringList list { QStringLiteral("Siyabonga Mnguni"),
        QStringLiteral("Carmen Adams") };
    return list;
}

// This name is in neither of the mentee lists, so a loop over them does not create this person; a
// caller has to ask for it explicitly.
QString unconsentedMenteeName()
{
    return QStringLiteral("Zintle Mabaso");
}

// The name contains the university at institutions() index 0, and the slug is a fixed value rather
// than one computed from the name. Renaming the programme therefore means editing each field by
// hand.
const OrganisationText &organisation()
{
    static const OrganisationText text {
        QStringLiteral("University of Velmar Computer Science Mentorship Programme"),
        QStringLiteral("velmar-cs-mentorship"),
        QStringLiteral("mentorship@cs.velmar.ac.za"),
    };
    return text;
}

// The text names the mentors' professions and a full academic year, so it stays true only while
// the cohort's assignments and dates agree with it.
QString finalYearCohortDescription()
{
    return QStringLiteral("Final-year students matched with working software engineers and data "
                          "scientists for the academic year.");
}

QString firstYearCohortDescription()
{
    return QStringLiteral("A lighter programme that introduces first-year students to careers in "
                          "technology.");
}

// Ten general requests at indexes 0 to 9, worded so that they suit a mentor in many fields. A
// caller choosing by index or by remainder gets other notes once the length or order changes:
// number 23 modulo 10 picks index 3, but modulo 11 it picks index 1.
const QStringList &stockNotes()
{
    static const QStringList list {
        QStringLiteral("I'd like to talk through my portfolio project and what to focus on before "
                       "the end of term."),
        QStringLiteral("Could you review my CV before I apply for graduate programmes? I've "
                       "updated it with my latest project."),
        QStringLiteral("I'm choosing between a data engineering and a machine learning elective "
                       "and would value your advice."),
        QStringLiteral("Please help me prepare for my first technical interview next week."),
        QStringLiteral("I'm unsure how to structure our group project repository. Could we look "
                       "at it together?"),
        QStringLiteral("I'd love to hear how you got your first role and what you would do "
                       "differently."),
        QStringLiteral("Can we go through how to estimate and plan a small software project?"),
        QStringLiteral("I'd like feedback on my LinkedIn and GitHub profiles before vac work "
                       "applications open."),
        QStringLiteral("I'm weighing up honours against going straight into a job. What would you "
                       "consider?"),
        QStringLiteral("Could we talk about starting cloud certifications on a student budget?"),
    };
    return list;
}

// Looks a note up by the numeric value of the id, with the cases written in hexadecimal. Pass the
// parsed value, not the digits read as decimal: 0x20, which is 32, returns the capstone note,
// while decimal 20 is 0x14 and returns an empty string.
QString sessionNote(int idNumber)
{
    switch (idNumber) {
    case 0x3:
        return QStringLiteral("I'd like advice on deploying my model as a small web service.");
    case 0x4:
        return QStringLiteral("Could we look at how data pipelines are tested in industry?");
    case 0x6:
        return QStringLiteral("I'd like help choosing features for my prediction model.");
    case 0x7:
        return QStringLiteral("Could you explain how product teams decide what to build next?");
    case 0x20:
        return QStringLiteral("I'd like to practise explaining my capstone project clearly.");
    case 0x21:
        return QStringLiteral("Could we review the design of the app for my final-year project?");
    case 0x22:
        return QStringLiteral("I'm new to programming and would like help planning what to learn "
                              "first.");
    case 0x30:
        return QStringLiteral("I'd like feedback on the Android app I built for my campus "
                              "society.");
    // Ids 0xa0 to 0xa2 have counterparts in sessionLogSummaries(), though in another order: the
    // failing build is the second summary, presenting to people who don't code is the first, and
    // the project pitch is the third. Change a note and its summary together.
    case 0xa0:
        return QStringLiteral("Can we get my project's build passing and talk about testing?");
    case 0xa1:
        return QStringLiteral("I'd like to practise presenting my project to people who don't "
                              "code.");
    case 0xa2:
        return QStringLiteral("Could we work on my project pitch for the department showcase?");
    // An id without a case is normal, not an error. The empty result lets the caller tell it apart
    // from a written note and decide whether to use another text, such as one of stockNotes(), or
    // none.
    default:
        return {};
    }
}

// Builds the full reason from travelDeclineFirstSentence() plus a second sentence, so the quoted
// part and the full text cannot drift apart. The mentee who reads the notification and then opens
// the session sees the same opening words.
QString travelDeclineReason()
{
    // The second literal begins with a space because the first sentence ends directly at its full
    // stop. Without it the two would run together as "week.Please".
    return travelDeclineFirstSentence()
        + QStringLiteral(" Please request a slot the week after and I'll confirm it straight "
                         "away.");
}

// Must stay one complete sentence with its own full stop, since declinedWithReason() adds no
// punctuation after it and travelDeclineReason() continues straight on from it.
QString travelDeclineFirstSentence()
{
    return QStringLiteral("I'm travelling for a client workshop that whole week.");
}

// "This week" reads correctly only when the declined session and the decision fall in the same
// week. Being one sentence, it can be passed whole to declinedWithReason().
QString otherTimeDeclineReason()
{
    return QStringLiteral("Something came up at work, so please request another time this week.");
}

// Index 0 belongs to the most recent of the sessions. The fourth comment, at index 3, is the only
// one with a reservation, so a rating paired with it by position would look odd if the order
// changed.
const QStringList &demoMentorComments()
{
    static const QStringList list {
        QStringLiteral("Sipho helped me break my capstone into weekly milestones."),
        QStringLiteral("Clear, practical advice on preparing for technical interviews."),
        QStringLiteral("He reviewed my code and showed me how to write better tests."),
        QStringLiteral("Useful session, though we ran out of time for my second question."),
        QStringLiteral("I left with a concrete plan for my vac work applications."),
        QStringLiteral("Great explanation of how teams run code reviews in industry."),
    };
    return list;
}

// Only the first name is inserted. The words "her team" are fixed, so the comment suits a female
// mentor; for another mentor the sentence needs a different pronoun.
QString earlyFeedbackComment(const QString &mentorFirstName)
{
    return QStringLiteral("%1 explained feature engineering with real examples from her team.")
        .arg(mentorFirstName);
}

// The fourth entry, at index 3, is a null QString. Callers should test with isEmpty() rather than
// skip or drop it: removing it would shift the last entry and change which ratings go without a
// comment.
const QStringList &backgroundComments()
{
    static const QStringList list {
        QStringLiteral("Really helpful session."),
        QStringLiteral("Great practical advice."),
        QStringLiteral("Clear and encouraging."),
        QString(),
        QStringLiteral("I now have a plan for the next month."),
    };
    return list;
}

// The lines alternate, starting with the mentee: mentee at indexes 0, 2 and 4, mentor at 1 and 3.
// The wording depends on that order, so a line added in the middle would put the mentor's words in
// the mentee's mouth.
const QStringList &joinSoonChat()
{
    static const QStringList list {
        QStringLiteral("Thank you for accepting my request! I'm looking forward to it."),
        QStringLiteral("Happy to help. Please have your project open and a short list of "
                       "questions ready."),
        QStringLiteral("Will do. Should I share the notebook or just the GitHub repo?"),
        QStringLiteral("The repo is perfect. I'll read the README before we start."),
        QStringLiteral("Great, I'll tidy it up tonight. See you in the session!"),
    };
    return list;
}

// Returned by value because the first line depends on the argument; a shared static would keep the
// name from the first call. Here the mentor opens, the mentee answers and the mentor closes. The
// answer asks about moving from analyst to data scientist, so the mentor needs that background.
QStringList tomorrowChat(const QString &menteeFirstName)
{
    return {
        QStringLiteral("Hi %1, looking forward to our chat. What would you like to cover?")
            .arg(menteeFirstName),
        QStringLiteral("Mostly how you moved from analyst to data scientist, and which skills "
                       "mattered most."),
        QStringLiteral("Perfect. Think about which industries interest you as well."),
    };
}

// A chat held after the review: the mentee thanks first and the speakers then alternate over four
// lines. "Before we meet again" implies a further session, and "tonight" suits a message sent
// during the day.
const QStringList &cvReviewChat()
{
    static const QStringList list {
        QStringLiteral("Thank you for the CV review, the feedback on my project section was really "
                       "useful."),
        QStringLiteral("You're welcome. Lead with what each project achieved, then the tools you "
                       "used."),
        QStringLiteral("I'll rewrite it tonight and send you the new version."),
        QStringLiteral("Sounds good. Shortlist three graduate programmes before we meet again."),
    };
    return list;
}

// The mentee writes first and the mentor replies. The reply speaks of "the full hour", so the
// session it is attached to should last 60 minutes.
const QStringList &appDemoChat()
{
    static const QStringList list {
        QStringLiteral("Hi, thanks for confirming. Is it okay if I share my screen to show my "
                       "app?"),
        QStringLiteral("Of course. Have it running before we start so we can use the full hour."),
    };
    return list;
}

// A shorter exchange on the same subject as cvReviewChat(), again opened by the mentee. Giving
// both to one pair of people would repeat the thanks.
const QStringList &cvThanksChat()
{
    static const QStringList list {
        QStringLiteral("Thank you for the CV advice, I've already started on the changes."),
        QStringLiteral("Pleasure. Send me the new version when it's done and I'll have a look."),
    };
    return list;
}

QString confirmedJoinFromDashboard(const QString &mentorName)
{
    return QStringLiteral("%1 confirmed your session. Join from your dashboard when it starts.")
        .arg(mentorName);
}

// Day and time are part of the text and are not taken from a session. It is true only if the
// session starts at 18:00 on the day after the notification is dated; moving the session means
// editing this string.
QString confirmedForTomorrow(const QString &mentorName)
{
    return QStringLiteral("%1 confirmed your session for tomorrow at 18:00.").arg(mentorName);
}

QString declinedWithReason(const QString &mentorName, const QString &firstSentence)
{
    return QStringLiteral("%1 declined your session request: %2").arg(mentorName, firstSentence);
}

// Names the kind of session in fixed words, so it fits only a session whose note asks for a CV
// review.
QString confirmedCvReview(const QString &mentorName)
{
    return QStringLiteral("%1 confirmed your CV review session.").arg(mentorName);
}

// Addressed to the mentee and mentions the freed slot; menteeCancelled() is the counterpart for
// the mentor and says only that the session was cancelled.
QString mentorCancelled(const QString &mentorName)
{
    return QStringLiteral("%1 cancelled a session. The time slot has been freed.").arg(mentorName);
}

// Asks the mentor to act, so it suits a request still waiting for an answer. requested() states
// the same event without the prompt, which also reads correctly once the request has been dealt
// with.
QString requestToReview(const QString &menteeName)
{
    return QStringLiteral("%1 requested a session. Review it from your dashboard.").arg(menteeName);
}

QString requested(const QString &menteeName)
{
    return QStringLiteral("%1 requested a session.").arg(menteeName);
}

QString menteeCancelled(const QString &menteeName)
{
    return QStringLiteral("%1 cancelled a session.").arg(menteeName);
}

// The summaries contain first names as plain text: the demo mentee in the first two, and the
// mentee at menteeNames() index 2 in the third. Each has to be attached to a session of that
// mentee, and the index order must match the logs that the caller creates.
const QStringList &sessionLogSummaries()
{
    static const QStringList list {
        QStringLiteral("We practised explaining the prediction model to a non-technical listener. "
                       "Naledi will draft a one-page CV and a list of five target companies."),
        QStringLiteral("We fixed the failing build of the prediction project together. Naledi "
                       "agreed to add two integration tests before our next session."),
        QStringLiteral("We practised a five-minute project pitch and how to answer follow-up "
                       "questions clearly. Ashwin will rehearse it with his group before the "
                       "department showcase."),
    };
    return list;
}

} // namespace fixture_text
